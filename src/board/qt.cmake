# The port dialog, built into the widgets library.
target_sources(vantrel_widgets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Uport.cpp ${CMAKE_CURRENT_LIST_DIR}/Uport.h)
