# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 reports false positives inside std::basic_string moves.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
endif()

if(OSTREL_SANITIZE)
    string(REPLACE ";" "," _sanitizers "${OSTREL_SANITIZE}")
    add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_sanitizers})
endif()

# Coverage for libFuzzer in every library the fuzz targets link. Pointer
# overflow reports can be suppressed there (tests/ubsan.supp, for headers of
# other projects); UBSAN_OPTIONS=halt_on_error=1 still stops at any other.
if(OSTREL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -fsanitize-recover=pointer-overflow)
endif()
