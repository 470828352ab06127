# tests of the print interval dialog and the journal it prints
rv_add_test(tst_frminterval GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frminterval.cpp)
