# cmake -DINPUT=FILE -DOUTPUT=FILE.gz [-DFILTER=PROGRAM] -P compress.cmake
# Writes INPUT (through FILTER's standard input and output, when given) compressed as Debian
# ships manual pages and changelogs: gzip -9n, with no name or time in the header, so the same
# input gives the same bytes.
set(text ${OUTPUT}.text)
if(FILTER)
  execute_process(COMMAND ${FILTER} INPUT_FILE ${INPUT} OUTPUT_FILE ${text}
    COMMAND_ERROR_IS_FATAL ANY)
else()
  configure_file(${INPUT} ${text} COPYONLY)
endif()
execute_process(COMMAND gzip -9n INPUT_FILE ${text} OUTPUT_FILE ${OUTPUT}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${text})
