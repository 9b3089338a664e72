# The library's public entry points: every function that a header under
# include/nuv declares with NUV_API.  One list serves the linker's version
# script (nothing else leaves the shared object, not even the standard
# library's template instances) and the test that reads the built library.
#
# nuv_public_entry_points(<out-var> <header>...)
function(nuv_public_entry_points out_var)
  set(names)
  foreach(header ${ARGN})
    file(READ ${header} text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]*#[^\n]*" "\n" text "\n${text}")  # the macro's own #define
    string(REGEX MATCHALL "NUV_API" marks "${text}")
    list(LENGTH marks mark_count)
    string(REGEX MATCHALL "NUV_API[^;(#]*[^A-Za-z0-9_;(#]([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\(" declarations "${text}")
    list(LENGTH declarations declaration_count)
    if(NOT declaration_count EQUAL mark_count)
      message(FATAL_ERROR "${header}: ${mark_count} NUV_API marks but ${declaration_count} function declarations were read (NUV_API marks free functions only, one per declaration)")
    endif()
    foreach(declaration IN LISTS declarations)
      string(REGEX REPLACE ".*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\($" "\\1" name "${declaration}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# Writes a version script that exports the entry points, with C or C++
# linkage, and makes every other symbol local.
function(nuv_write_version_script path)
  set(script "{\n  global:\n")
  foreach(name ${ARGN})
    string(LENGTH "${name}" length)
    # C linkage by name; C++ linkage by the mangled <length><name> of a
    # function in the global or the nuv namespace.
    string(APPEND script "    ${name};\n    _Z${length}${name}*;\n    _ZN3nuv${length}${name}[EB]*;\n")
  endforeach()
  string(APPEND script "  local:\n    *;\n};\n")
  file(CONFIGURE OUTPUT ${path} CONTENT "${script}" @ONLY)
endfunction()
