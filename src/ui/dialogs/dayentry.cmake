# sources of this group of dialogs: target_sources(rallo_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...)
