# Test: a file the README shows whole is shown as it is.  The README names
# the file in a comment line "<!-- FILE -->" right before a ```cpp block;
# the block must be the file's text, character for character.
#
# cmake -DREADME=<README.md> -DSOURCE_DIR=<tree> -DFILE=<path in the tree> -P CheckReadmeFile.cmake

file(READ ${README} readme)
set(marker "<!-- ${FILE} -->\n```cpp\n")
string(FIND "${readme}" "${marker}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} shows no block for ${FILE} (a line '<!-- ${FILE} -->' before a ```cpp block)")
endif()
string(LENGTH "${marker}" marker_length)
math(EXPR start "${start} + ${marker_length}")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```" length)
string(SUBSTRING "${rest}" 0 ${length} block)
file(READ ${SOURCE_DIR}/${FILE} text)
if(NOT block STREQUAL text)
  message(FATAL_ERROR "the README's block differs from ${FILE}:\n--- README\n${block}--- ${FILE}\n${text}")
endif()
