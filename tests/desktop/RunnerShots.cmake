# cmake -DRUNNER=<asmaulhusna-runner> -DOUT=<folder> -P RunnerShots.cmake
# Two seconds of the real app headless: a shot of the splash once its opening has played, one at an
# asked time and the last frame, each a PNG of the frame's size; the run ends with exit code 0. A tap
# and a drag given on the command line reach the app at their times.
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND "${RUNNER}" --headless --frames 120 --seed 1 --size 640x360 --shots "${OUT}" --shot-at 0.5
          --drag 100,400:900,400@1.2 --tap 683,384@0.75
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 25)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "runner exited with ${code}\n${out}\n${err}")
endif()
string(FIND "${err}${out}" "launched in 640 x 360" launched)
if(launched EQUAL -1)
  message(FATAL_ERROR "no launch line in the runner's log\n${err}")
endif()
foreach(line "tap at 683,384 (0.750 s)" "drag from 100,400 to 900,400 (1.200 s)")
  string(FIND "${err}${out}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no \"${line}\" in the runner's log\n${err}")
  endif()
endforeach()
foreach(name t0.5.png 01-SceneSplash.png final.png)
  if(NOT EXISTS "${OUT}/${name}")
    file(GLOB made "${OUT}/*")
    message(FATAL_ERROR "no ${name}; made: ${made}\n${err}")
  endif()
  # PNG signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
  file(READ "${OUT}/${name}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name} is not a PNG: ${signature}")
  endif()
  if(NOT size STREQUAL "0000028000000168")
    message(FATAL_ERROR "${name} is not 640 x 360: ${size}")
  endif()
endforeach()
