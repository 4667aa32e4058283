# Warnings are errors everywhere; sanitizers are switched on for the test build.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)

if(PELTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
