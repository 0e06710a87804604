# Runs `quizrunner --headless --frames 300 --seed 3 --event-log FILE` RUNS times,
# each with a fresh data folder, and fails unless every run wrote the same event
# log, standard output and standard error as the first. With BOT_STAGES=N the
# runs are the bot playing N stages (through the reloads between them), side by
# side, and their event logs must agree.
if(NOT QUIZRUNNER OR NOT WORK_DIR OR NOT RUNS)
  message(FATAL_ERROR "QUIZRUNNER, WORK_DIR and RUNS are required")
endif()
if(BOT_STAGES)
  set(RUN_ARGS --autoplay wrong-then-correct --stages ${BOT_STAGES})
else()
  set(RUN_ARGS --frames 300 --seed 3)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
if(BOT_STAGES)
  # Side by side, so that the runs' saves meet a busy disk at different
  # moments: a frame that waited on the disk would differ between them.
  set(commands)
  foreach(run RANGE 1 ${RUNS})
    set(dir "${WORK_DIR}/run${run}")
    file(MAKE_DIRECTORY "${dir}/data")
    list(APPEND commands COMMAND "${QUIZRUNNER}" --headless ${RUN_ARGS} --event-log "${dir}/events.jsonl"
         --data-dir "${dir}/data")
  endforeach()
  execute_process(${commands} OUTPUT_FILE "${WORK_DIR}/stdout.txt" ERROR_FILE "${WORK_DIR}/stderr.txt"
                  RESULTS_VARIABLE codes)
  foreach(code IN LISTS codes)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "a run exited with ${code} (see ${WORK_DIR})")
    endif()
  endforeach()
  foreach(run RANGE 2 ${RUNS})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/run1/events.jsonl"
                            "${WORK_DIR}/run${run}/events.jsonl" RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "run ${run} differs from run 1 in its event log (see ${WORK_DIR})")
    endif()
  endforeach()
  file(READ "${WORK_DIR}/stdout.txt" out)
  if(NOT out MATCHES "cleared=${BOT_STAGES}")
    message(FATAL_ERROR "the last run did not clear ${BOT_STAGES} stages:\n${out}")
  endif()
  return()
endif()
foreach(run RANGE 1 ${RUNS})
  set(dir "${WORK_DIR}/run${run}")
  file(MAKE_DIRECTORY "${dir}/data")
  execute_process(
    COMMAND "${QUIZRUNNER}" --headless ${RUN_ARGS} --event-log "${dir}/events.jsonl" --data-dir "${dir}/data"
    OUTPUT_FILE "${dir}/stdout.txt"
    ERROR_FILE "${dir}/stderr.txt"
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    file(READ "${dir}/stderr.txt" err)
    message(FATAL_ERROR "run ${run} exited with ${code}:\n${err}")
  endif()
  if(NOT EXISTS "${dir}/events.jsonl")
    message(FATAL_ERROR "run ${run} wrote no event log")
  endif()
  if(run GREATER 1)
    foreach(f events.jsonl stdout.txt stderr.txt)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/run1/${f}" "${dir}/${f}"
                      RESULT_VARIABLE differ)
      if(differ)
        message(FATAL_ERROR "run ${run} differs from run 1 in ${f} (see ${WORK_DIR})")
      endif()
    endforeach()
  endif()
endforeach()
file(READ "${WORK_DIR}/run1/stdout.txt" out)
if(NOT out MATCHES "frames=300")
  message(FATAL_ERROR "run 1 did not report 300 frames:\n${out}")
endif()
