# sources of this group of dialogs: employee information, settings, about box
target_sources(rallo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmabout.cpp ${CMAKE_CURRENT_LIST_DIR}/frmabout.h
  ${CMAKE_CURRENT_LIST_DIR}/linklabel.cpp ${CMAKE_CURRENT_LIST_DIR}/linklabel.h
  ${CMAKE_CURRENT_LIST_DIR}/frmsettings.cpp ${CMAKE_CURRENT_LIST_DIR}/frmsettings.h
  ${CMAKE_CURRENT_LIST_DIR}/frmuserinfo.cpp ${CMAKE_CURRENT_LIST_DIR}/frmuserinfo.h)
