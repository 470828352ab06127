# tests of the day entry dialog
rv_add_test(tst_dayentrydialog GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dayentrydialog.cpp)
rv_add_test(tst_routecompletionmodel GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_routecompletionmodel.cpp)
