# Writes the manual page of korvex-calc from its own --help, so that the page names every
# command and option the program knows and cannot fall behind it.
#   cmake -DPROGRAM=korvex-calc -DLANG=en|ru -DTAIL=page-tail.1 -DOUT=korvex-calc.1
#         -DVERSION=x.y.z -P help_to_man.cmake
# The help is laid out as the program prints it: a title line "korvex-calc — what it does.",
# the usage block, then paragraphs separated by blank lines; a paragraph that begins with
# "korvex-calc NAME" describes a command, its lines "  --option ARG   text" its options
# (continued on lines indented further). TAIL holds the hand-written sections that --help has no
# room for (examples, environment, files, see also).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --lang ${LANG} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --lang ${LANG} --help failed (${rc}): ${err}")
endif()

if(LANG STREQUAL "ru")
  set(sec_name "ИМЯ")
  set(sec_synopsis "СИНТАКСИС")
  set(sec_description "ОПИСАНИЕ")
  set(sec_commands "КОМАНДЫ")
  set(manual "Команды пользователя")
else()
  set(sec_name "NAME")
  set(sec_synopsis "SYNOPSIS")
  set(sec_description "DESCRIPTION")
  set(sec_commands "COMMANDS")
  set(manual "User Commands")
endif()

# roff text: backslashes, hyphens, and a dot or quote at the start of a line.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help is read line by line with string(FIND): a CMake list would split at the semicolons
# and join lines across the square brackets of the synopses.
macro(next_line)
  string(FIND "${help}" "\n" eol)
  if(eol LESS 0)
    set(line "${help}")
    set(help "")
  else()
    string(SUBSTRING "${help}" 0 ${eol} line)
    math(EXPR eol "${eol} + 1")
    string(SUBSTRING "${help}" ${eol} -1 help)
  endif()
endmacro()

set(page ".TH KORVEX\\-CALC 1 \"\" \"korvex ${VERSION}\" \"${manual}\"\n")
next_line()
set(title "${line}")
# "korvex-calc — what it does." gives the NAME line.
string(REGEX REPLACE "^korvex-calc *(—|:|-) *" "" what "${title}")
string(REGEX REPLACE "\\.$" "" what "${what}")
roff(what "${what}")
string(APPEND page ".SH ${sec_name}\nkorvex\\-calc \\- ${what}\n")

# The usage block: its heading line, then one synopsis per line.
set(state start)
set(in_commands FALSE)
while(NOT help STREQUAL "")
  next_line()
  if(state STREQUAL "start")
    if(line STREQUAL "")
      continue()
    endif()
    string(APPEND page ".SH ${sec_synopsis}\n")
    set(state usage)
    continue()  # "Usage: korvex-calc COMMAND OPTIONS"
  endif()
  if(state STREQUAL "usage")
    if(line MATCHES "^  korvex-calc (.*)$")
      roff(s "${CMAKE_MATCH_1}")
      string(APPEND page ".B korvex\\-calc\n${s}\n.br\n")
      continue()
    endif()
    string(APPEND page ".SH ${sec_description}\n")
    set(state text)
  endif()
  if(line STREQUAL "")
    set(state text)
    string(APPEND page ".PP\n")
    continue()
  endif()
  if(line MATCHES "^korvex-calc ([a-z]+)(.*)$" AND NOT state STREQUAL "option")
    # A command's paragraph: its heading.
    if(NOT in_commands)
      string(APPEND page ".SH ${sec_commands}\n")
      set(in_commands TRUE)
    endif()
    set(command "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" rest)
    roff(rest "${rest}")
    if(NOT rest MATCHES "^:")
      set(rest " ${rest}")
    endif()
    string(APPEND page ".SS ${command}\n\\fBkorvex\\-calc ${command}\\fR${rest}\n.PP\n")
    set(state text)
    continue()
  endif()
  set(tag "")
  if(line MATCHES "^  (--?[^ ]+( [^ ]+)*)  +([^ ].*)$")
    # "  --option ARG    text": a tagged paragraph.
    set(tag "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_3}")
  elseif(line MATCHES "^  (--?[a-z0-9-]+ [A-Z_0-9]+) ([^ ].*)$")
    # "  --long-option ARG text": the text follows after one blank only.
    set(tag "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
  endif()
  if(NOT tag STREQUAL "")
    roff(tag "${tag}")
    roff(text "${text}")
    string(APPEND page ".TP\n.B ${tag}\n${text}\n")
    set(state option)
    continue()
  endif()
  string(STRIP "${line}" stripped)
  roff(stripped "${stripped}")
  if(state STREQUAL "option" AND NOT line MATCHES "^      ")
    # Back from the options to the command's own text.
    string(APPEND page ".PP\n")
    set(state text)
  endif()
  string(APPEND page "${stripped}\n")
endwhile()

file(READ "${TAIL}" tail)
string(APPEND page "${tail}")
file(WRITE "${OUT}" "${page}")
