# tests of this group of dialogs: rv_add_test(tst_name GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_name.cpp)
