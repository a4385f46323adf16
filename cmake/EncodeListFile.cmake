# cmake -DTOOL=<vantrel-listfile> -DINPUT=<text file> -DOUTPUT=<list file> -P EncodeListFile.cmake
# Writes the lines of a text file as a binary list file.
execute_process(COMMAND ${TOOL} encode ${OUTPUT} INPUT_FILE ${INPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${OUTPUT} from ${INPUT}")
endif()
