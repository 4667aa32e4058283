# Every target names its sources, so that what is built can be read. A *.cpp
# that no list names would silently build into nothing; this check stops the
# configuration on one instead.

# Sources that this configuration builds into no target (those of another build
# type or compiler) but that a list names all the same.
function(pelto_unbuilt_sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(source "${source}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY PELTO_UNBUILT_SOURCES "${source}")
  endforeach()
endfunction()

# Run once, after every target exists. A file is checked when the nearest
# folder above it with a CMakeLists.txt took part in this configuration, so
# that a build without tests or benchmarks does not ask for their files.
function(pelto_check_source_lists)
  get_property(listed GLOBAL PROPERTY PELTO_UNBUILT_SOURCES)
  set(configured "")
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    list(APPEND configured "${folder}")
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      get_target_property(target_folder ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        # Generator expressions name what Qt's tools and CMake make in the build folder.
        if(NOT source MATCHES "^\\$<")
          get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${target_folder}")
          list(APPEND listed "${source}")
        endif()
      endforeach()
    endforeach()
  endwhile()

  # Re-read at every build, so that a new file is reported at once.
  set(patterns "")
  foreach(top IN ITEMS app bench core tests tools)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${top}/*.cpp")
  endforeach()
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${patterns})
  if(listed)
    list(REMOVE_ITEM present ${listed})
  endif()

  set(unlisted "")
  foreach(file IN LISTS present)
    string(FIND "${file}" "${PROJECT_BINARY_DIR}/" in_build_folder)
    if(in_build_folder EQUAL 0)
      continue()
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    while(NOT EXISTS "${folder}/CMakeLists.txt")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    if(folder IN_LIST configured)
      file(RELATIVE_PATH file "${PROJECT_SOURCE_DIR}" "${file}")
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}/CMakeLists.txt")
      string(APPEND unlisted "\n  ${file} (see ${folder})")
    endif()
  endforeach()
  if(unlisted)
    message(FATAL_ERROR "These sources are in no target's list; name each in the list it belongs to:${unlisted}")
  endif()
endfunction()
