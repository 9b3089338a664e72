# Instrumented builds.  Each applies to every target of the tree, so the
# library, the tests and the tools are built the same way.
option(NUV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NUV_TSAN "Build with ThreadSanitizer (clang)" OFF)
option(NUV_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(NUV_TSAN AND (NUV_SANITIZE OR NUV_FUZZ))
  message(FATAL_ERROR "NUV_TSAN cannot be combined with NUV_SANITIZE or NUV_FUZZ")
endif()

# The instrumentation flags as one string, for builds outside this tree that
# must match it (the installation test builds a host against the library).
set(NUV_INSTRUMENT_FLAGS "")

if(NUV_SANITIZE)
  set(NUV_INSTRUMENT_FLAGS "-fsanitize=address,undefined")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(NUV_TSAN)
  set(NUV_INSTRUMENT_FLAGS "-fsanitize=thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(NUV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
