# What the program is told at build time: where packs, updates and usage
# statistics come from, and the project's own site. These cache values are the
# only place that holds them; app/base compiles them into build_config.hpp.

# Names the log identity, the desktop file and the autostart file.
set(PELTO_APPLICATION_ID "org.pelto.Pelto")

set(PELTO_PACKS_URL "" CACHE STRING
  "Base URL of the pack server; empty uses the bundled pack-server tree as a file: URL")
set(PELTO_UPDATE_FEED_URL "" CACHE STRING "URL of the update feed; empty switches update checks off")
set(PELTO_ANALYTICS_URL "" CACHE STRING "Endpoint of the usage statistics; empty switches them off")
set(PELTO_ANALYTICS_ID "" CACHE STRING "Application key of the usage statistics; empty switches them off")
set(PELTO_WEBSITE "" CACHE STRING "The project's web site, an https URL; empty shows no link in About")

if(PELTO_WEBSITE AND NOT PELTO_WEBSITE MATCHES "^https://[^/]")
  message(FATAL_ERROR "PELTO_WEBSITE must be an https URL, not '${PELTO_WEBSITE}'")
endif()
# The values land in raw string literals closed by )build_config".
foreach(setting PELTO_PACKS_URL PELTO_UPDATE_FEED_URL PELTO_ANALYTICS_URL PELTO_ANALYTICS_ID PELTO_WEBSITE)
  string(FIND "${${setting}}" ")build_config" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${setting} must not contain ')build_config'")
  endif()
endforeach()
