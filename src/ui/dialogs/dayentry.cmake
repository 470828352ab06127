# sources of the day entry dialog (adding and editing a journal day)
target_sources(rallo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dayentrydialog.cpp ${CMAKE_CURRENT_LIST_DIR}/dayentrydialog.h)
# routes of the journal offered in the route box
target_sources(rallo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/routecompletionmodel.cpp ${CMAKE_CURRENT_LIST_DIR}/routecompletionmodel.h)
