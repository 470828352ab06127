# sources of the day entry dialog (adding and editing a journal day)
target_sources(rallo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dayentrydialog.cpp ${CMAKE_CURRENT_LIST_DIR}/dayentrydialog.h)
