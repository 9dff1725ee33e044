# Run after UNZDLL.DLL is linked: its export table must hold exactly the two
# plain names, as the program looks them up with GetProcAddress.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" names "${table}")
string(REGEX REPLACE "\\[ *[0-9]+\\] " "" names "${names}")
if(NOT names STREQUAL "GetUnzDllVersion;UnzDllExec")
  message(FATAL_ERROR "UNZDLL.DLL exports ${names}, not the two plain names")
endif()
