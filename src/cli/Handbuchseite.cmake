# Writes the manual page that the program prints with --manpage into AUSGABE, and AUSGABE.gz
# compressed as Debian installs manual pages.
get_filename_component(ordner ${AUSGABE} DIRECTORY)
file(MAKE_DIRECTORY ${ordner})
execute_process(COMMAND ${PROGRAMM} --manpage OUTPUT_FILE ${AUSGABE}.neu RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "${PROGRAMM} --manpage failed: ${ergebnis}")
endif()
file(RENAME ${AUSGABE}.neu ${AUSGABE})
execute_process(COMMAND gzip -9 -n -f -k ${AUSGABE} RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "gzip ${AUSGABE} failed: ${ergebnis}")
endif()
