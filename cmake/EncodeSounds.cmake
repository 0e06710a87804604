# Compresses the synthesised sounds: every WAV in WAV_DIR becomes an Ogg Vorbis file
# of the same name in OGG_DIR, and OGG_DIR keeps no other sound (a sound taken out of
# the description goes, and so does a WAV an older build left there).
#   cmake -DOGGENC=/usr/bin/oggenc -DQUALITY=2 -DWAV_DIR=dir -DOGG_DIR=dir -P EncodeSounds.cmake
# The stream's serial number is fixed, so the same sounds give the same bytes.
foreach(var OGGENC QUALITY WAV_DIR OGG_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EncodeSounds.cmake: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY "${OGG_DIR}")
file(GLOB stale "${OGG_DIR}/*.ogg" "${OGG_DIR}/*.wav")
if(stale)
  file(REMOVE ${stale})
endif()
file(GLOB wavs "${WAV_DIR}/*.wav")
if(NOT wavs)
  message(FATAL_ERROR "EncodeSounds.cmake: no sounds in ${WAV_DIR}")
endif()
foreach(wav IN LISTS wavs)
  get_filename_component(name "${wav}" NAME_WE)
  execute_process(COMMAND "${OGGENC}" --quiet --quality=${QUALITY} --serial=1 -o "${OGG_DIR}/${name}.ogg" "${wav}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "EncodeSounds.cmake: oggenc failed on ${wav} (${rc})")
  endif()
endforeach()
