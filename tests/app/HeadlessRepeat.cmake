# Runs `quizrunner --headless --frames 300 --seed 3 --event-log FILE` RUNS times,
# each with a fresh data folder, and fails unless every run wrote the same event
# log, standard output and standard error as the first.
if(NOT QUIZRUNNER OR NOT WORK_DIR OR NOT RUNS)
  message(FATAL_ERROR "QUIZRUNNER, WORK_DIR and RUNS are required")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(run RANGE 1 ${RUNS})
  set(dir "${WORK_DIR}/run${run}")
  file(MAKE_DIRECTORY "${dir}/data")
  execute_process(
    COMMAND "${QUIZRUNNER}" --headless --frames 300 --seed 3 --event-log "${dir}/events.jsonl" --data-dir "${dir}/data"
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
