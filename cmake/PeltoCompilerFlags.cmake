# Every warning is on everywhere, and an error with PELTO_WERROR; sanitizers are
# switched on for the test build.
add_compile_options(-Wall -Wextra -Wpedantic)
if(PELTO_WERROR)
  add_compile_options(-Werror)
endif()

# g++ 12's flow-sensitive warnings misfire at -O3 inside std::optional, std::map
# and std::string (and inside the JSON library built on them; array bounds in a
# growing vector of strings), so an optimised build would fail on code that is
# correct. They are the only ones turned off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-maybe-uninitialized -Wno-restrict -Wno-array-bounds)
endif()

if(PELTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The libraries of the program (core/ and app/) keep their symbols to
# themselves unless a declaration is marked for export.
macro(pelto_hide_symbols)
  set(CMAKE_CXX_VISIBILITY_PRESET hidden)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
endmacro()
