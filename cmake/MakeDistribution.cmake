# Makes the distribution disks of the project's own programs from a build's bin directory:
#   cmake -DBIN=<build>/bin -DOUT=<dir> -P MakeDistribution.cmake
# DISK1 holds the installer, its METER.DLL and SETUP.INF (and, when it was built, the program
# manager the installer starts when none runs), and the programs with their settings file;
# DISK2 the pictures of the built-in show and the help documents (whichever *.html documents
# the bin directory holds now). Everything installs into the destination directory itself,
# where the programs look for their files. The default destination is under the user's home
# ("~", which the installer expands), whatever directory the installer is started from.
if(NOT BIN OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DBIN=<bin directory> -DOUT=<output directory> -P MakeDistribution.cmake")
endif()

set(installer setup METER.DLL)
# The program manager the installer starts when none answers, beside it on the first disk.
if(EXISTS ${BIN}/progman)
  list(APPEND installer progman)
endif()
set(disk1_files pltdemo peltrano-help PELTRANO.INI)
file(GLOB pictures RELATIVE ${BIN} ${BIN}/*.BMP ${BIN}/*.DIB ${BIN}/*.WMF ${BIN}/*.CLP)
# A help document is NAME.html, with NAME.book and its pages: the pack NAME.rcc or the folder NAME/.
file(GLOB help_documents RELATIVE ${BIN} ${BIN}/*.html)
set(help_pages)
foreach(html IN LISTS help_documents)
  get_filename_component(base ${html} NAME_WE)
  if(EXISTS ${BIN}/${base}.book)
    list(APPEND help_documents ${base}.book)
  endif()
  # Its pages packed into one file where they were (the help viewer reads them from it),
  # else the folder itself.
  if(EXISTS ${BIN}/${base}.rcc)
    list(APPEND help_documents ${base}.rcc)
  elseif(IS_DIRECTORY ${BIN}/${base})
    file(GLOB_RECURSE pages RELATIVE ${BIN} ${BIN}/${base}/*)
    list(SORT pages)
    list(APPEND help_pages ${pages})
  endif()
endforeach()

foreach(name IN LISTS installer disk1_files pictures help_documents)
  if(NOT EXISTS ${BIN}/${name})
    message(FATAL_ERROR "${BIN}/${name} is missing: build it first")
  endif()
endforeach()

# The installer's tables hold 25 directories and 200 files, read from the first 10240 bytes of
# the information file: help pages that do not fit are left out, and said so.
set(MAX_DIRS 25)
set(MAX_FILES 200)
set(MAX_INF_BYTES 10240)

# The number of `folder` in the [Dirs] text `dirs_var`, added (after its parent, as the
# installer makes one level per entry) when it is not there yet; directory 1 is the
# destination itself.
function(dir_number dirs_var folder out_number)
  set(dirs_section "${${dirs_var}}")
  string(REPLACE "/" "\\\\" dos_folder "${folder}")
  string(REGEX MATCH "(^|\n)([0-9]+)=${dos_folder}\r\n" known "${dirs_section}")
  if(known)
    set(${out_number} ${CMAKE_MATCH_2} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(parent "${folder}" DIRECTORY)
  if(parent)
    dir_number(dirs_section "${parent}" parent_number)
  endif()
  string(REGEX MATCHALL "\r\n" lines "${dirs_section}")
  list(LENGTH lines count)
  math(EXPR number "${count} + 2")
  string(REPLACE "/" "\\" dos_folder "${folder}")
  string(APPEND dirs_section "${number}=${dos_folder}\r\n")
  set(${dirs_var} "${dirs_section}" PARENT_SCOPE)
  set(${out_number} ${number} PARENT_SCOPE)
endfunction()

# [Dirs] and [Files] lines for the given files (paths relative to BIN) on one disk.
function(inf_sections out_dirs out_files out_kb disk description)
  set(dirs_section "${${out_dirs}}")
  set(files_section "${${out_files}}")
  set(kilobytes ${${out_kb}})
  foreach(path IN LISTS ARGN)
    get_filename_component(name ${path} NAME)
    get_filename_component(folder ${path} DIRECTORY)
    set(number 1)
    if(folder)
      dir_number(dirs_section "${folder}" number)
    endif()
    file(SIZE ${BIN}/${path} bytes)
    math(EXPR kilobytes "${kilobytes} + (${bytes} + 1023) / 1024")
    string(APPEND files_section "${description} ${name},${name},${number},${disk},N\r\n")
  endforeach()
  set(${out_dirs} "${dirs_section}" PARENT_SCOPE)
  set(${out_files} "${files_section}" PARENT_SCOPE)
  set(${out_kb} ${kilobytes} PARENT_SCOPE)
endfunction()

foreach(with_pages IN ITEMS TRUE FALSE)
  set(dirs "")
  set(files "")
  set(kilobytes 0)
  inf_sections(dirs files kilobytes 1 "Program" pltdemo peltrano-help)
  inf_sections(dirs files kilobytes 1 "Settings and slides" PELTRANO.INI)
  inf_sections(dirs files kilobytes 2 "Picture" ${pictures})
  inf_sections(dirs files kilobytes 2 "Help document" ${help_documents})
  if(with_pages)
    inf_sections(dirs files kilobytes 2 "Help page" ${help_pages})
  endif()
  # The information file holds the space needed in 16 bits.
  if(kilobytes GREATER 65535)
    set(kilobytes 65535)
  endif()
  set(inf "")
  foreach(line IN ITEMS
      "[Application]" "AppName=Peltrano Sample Program" "DefDir=~/Peltrano" "SpaceNeeded=${kilobytes}"
      "DefPMGroup=PELTRANO.GRP,Peltrano"
      "[Disks]" "1=Peltrano Disk 1: Programs" "2=Peltrano Disk 2: Pictures and Help"
      "[Dirs]" "1=.")
    string(APPEND inf "${line}\r\n")
  endforeach()
  string(APPEND inf "${dirs}[Files]\r\n${files}[PM Info]\r\npltdemo,Peltrano Sample Program\r\n[End]\r\n")
  string(LENGTH "${inf}" inf_bytes)
  string(REGEX MATCHALL "\r\n" dir_lines "1=.\r\n${dirs}")
  string(REGEX MATCHALL "\r\n" file_lines "${files}")
  list(LENGTH dir_lines dir_count)
  list(LENGTH file_lines file_count)
  if(dir_count LESS_EQUAL MAX_DIRS AND file_count LESS_EQUAL MAX_FILES AND inf_bytes LESS_EQUAL MAX_INF_BYTES)
    break()
  endif()
  if(NOT with_pages)
    message(FATAL_ERROR "the distribution does not fit the installer's tables even without help pages")
  endif()
  list(LENGTH help_pages page_count)
  message(WARNING "the ${page_count} help pages do not fit the installer's tables (${MAX_DIRS} directories, "
    "${MAX_FILES} files, ${MAX_INF_BYTES} bytes of information file) and are left out")
  set(help_pages)
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/DISK1 ${OUT}/DISK2)
# file(COPY) keeps the permissions, so the programs stay executable.
foreach(name IN LISTS installer disk1_files)
  file(COPY ${BIN}/${name} DESTINATION ${OUT}/DISK1)
endforeach()
foreach(path IN LISTS pictures help_documents help_pages)
  get_filename_component(folder ${path} DIRECTORY)
  file(COPY ${BIN}/${path} DESTINATION ${OUT}/DISK2/${folder})
endforeach()
file(WRITE ${OUT}/DISK1/SETUP.INF "${inf}")
message(STATUS "Distribution in ${OUT}: ${file_count} files, ${kilobytes} KB")
