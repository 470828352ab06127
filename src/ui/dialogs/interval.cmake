# sources of the print interval dialog and the printer dialog it shows
target_sources(rallo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frminterval.cpp ${CMAKE_CURRENT_LIST_DIR}/frminterval.h
  ${CMAKE_CURRENT_LIST_DIR}/printerdialog.cpp ${CMAKE_CURRENT_LIST_DIR}/printerdialog.h)
