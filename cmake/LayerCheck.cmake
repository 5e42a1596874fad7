# The layering of the program's libraries: links are judged when the build is configured, includes and
# objects by the build itself, from what the compiler and the archiver are actually given.
#
# Windows and engines. A library whose name ends in "_ui", and the window kit, the pick lists, the help and
# the main window, are window libraries. Every other dv_ library is an engine library: its logic runs and is
# tested without a screen, so it must not link Qt Widgets or Qt PrintSupport or a window library (also not
# through another library), and no file it compiles may reach a window header, directly or through the
# headers it includes: a Qt Widgets or PrintSupport header, a file of the window folders, or a file of a
# window library (one named as a source of that library, whatever its extension); nor may it take a window
# library's object files.
#
# Folders. The folders under src/ are layers, lowest first: platform, core, the kits, the features, app. A
# target built from a folder includes, compiles, takes the objects of and links only its own layer and
# those below: platform knows nothing of the program, core nothing of the kits and features, a kit nothing
# of the features. A feature does not use another feature, except through the links of DV_FEATURE_LINKS,
# each named with its reason; a helper two features share belongs in the layer below them.
#
# When the whole project is configured, the links of every target built from src/ are judged: as they stand
# then (links added later, from tests/ or bench/, included), an ALIAS taken for the target it names, also
# under a generator expression (every target such an expression names counts as linked, whatever its
# condition) and through targets that are not the program's (an interface target defined outside src/, a
# test support library), followed to the program's targets behind them. A breach stops the configuration,
# naming the target, the link and the way to it.
#
# The build judges the rest, for every object and archive of a target built from src/ (the compiler
# launcher and the link launcher run cmake/layer-check-build.sh around each step): after each compile, every
# file in the dependency list the compiler wrote (the source and every header it read, through whatever
# include directory, macro or spelling, and the headers inside a precompiled header, also one reused from
# another target) and every header the compiler names with -H (also those a list without system headers,
# -MMD, leaves out); before each archive or link, every object file it is given. A file is judged by its
# path (a ".." taken as the file system takes it, up from where a symbolic link before it leads), by its
# real path (a symbolic link where it leads), as its other names (a hard link, by device and inode) that
# make it another folder's file (the folder where it sits beside a source of its name, else the lowest
# layer's among its names; a name outside src/ and its build folder always counts) and, in the build
# folder, as each file of src/ it is a byte-for-byte copy of (configure_file, a custom command); an
# object file of the project or build folder is taken only if it is the very file a judged compile made
# there (not one compiled by hand or by a custom command, nor one copied or moved). A breach stops the
# build of that target, naming the target, the file and what it reached; a compile that writes no
# dependency file stops it too, and so does one that may read, or (by what the compiler itself names,
# -H) did read, a precompiled header the compiler cannot list, one that imports a C++ module or header
# unit, and one given a header by -include or -imacros whose dependency list leaves out system headers
# (see the script).
# What it does not see: a link made only when linking (a linker option, a library file given by its path),
# a file outside src/ and its build folder (a header of tests/ that a library includes, a copy put
# elsewhere) and an object file outside the project and build folders, a copy whose text was changed, a
# header that no target of src/ compiles, and the few headers named by neither the list nor -H that
# docs/maintainers.md lists.

set(DV_WINDOW_LIBRARIES dv_ui dv_pickers dv_help dv_shell)
set(DV_WINDOW_FOLDERS platform/ui pickers)

set(DV_KIT_FOLDERS formxml pickers report listkit)
set(DV_FEATURE_FOLDERS backup masterdata payroll lists records tax taxforms monthly dataservice)

# "<user>-><used>": a feature that may use another one, and why.
set(DV_FEATURE_LINKS
  # The pension insurance records and their XML file read the payroll rows as the payroll's own row type.
  "dataservice->payroll"
  # The return aid, the contribution summary, the posting list and the return check take the social
  # contribution tax allowance by the payroll's rule.
  "lists->payroll"
  # The pay card and the employer's contribution certificate take the same allowance.
  "records->payroll"
  # The monthly return's vocational-training rows take the bases the payroll exempts by its own list.
  "monthly->payroll"
  # The annual data sheet refreshes the pay elements from the year's reference table.
  "records->masterdata"
  # The income certificates' compilation takes the pay elements' certificate codes from the reference table.
  "tax->masterdata"
  # An undated correction of an employee's record notes first, by the payroll's own pricing, which of his
  # stored rows the record as it was priced, so the months computed again price them anew.
  "masterdata->payroll"
)

function(dv_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dv_collect_targets(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

function(dv_is_window_library target out)
  if(target MATCHES "_ui$" OR target IN_LIST DV_WINDOW_LIBRARIES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The layer of a folder under src/ by its first part: 0 platform, 1 core, 2 a kit, 3 a feature, 4 app;
# -1 for a folder no layer names.
function(dv_layer_of folder out)
  if(folder STREQUAL "platform")
    set(layer 0)
  elseif(folder STREQUAL "core")
    set(layer 1)
  elseif(folder IN_LIST DV_KIT_FOLDERS)
    set(layer 2)
  elseif(folder IN_LIST DV_FEATURE_FOLDERS)
    set(layer 3)
  elseif(folder STREQUAL "app")
    set(layer 4)
  else()
    set(layer -1)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Empty when the folder "user" may use the folder "used", else why not.
function(dv_folder_use_fault user used out)
  set(fault "")
  if(NOT user STREQUAL used)
    dv_layer_of(${user} ul)
    dv_layer_of(${used} dl)
    if(ul EQUAL -1)
      set(fault "src/${user} is in no layer")
    elseif(dl EQUAL -1)
      set(fault "src/${used} is in no layer")
    elseif(ul LESS dl)
      set(fault "${user} is below ${used}")
    elseif(ul EQUAL 3 AND dl EQUAL 3 AND NOT "${user}->${used}" IN_LIST DV_FEATURE_LINKS)
      set(fault "feature ${user} uses feature ${used}, a link DV_FEATURE_LINKS does not allow")
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# Every library a target links, directly or through others.
function(dv_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    dv_direct_links(${t} deps)
    list(APPEND todo ${deps})
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The target an ALIAS names ("dv::backup" is dv_backup); any other name as it is.
function(dv_resolved name out)
  if(TARGET ${name})
    get_target_property(aliased ${name} ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The targets a link names: itself, or for a generator expression every target named inside it, whatever
# its condition ("$<$<CONFIG:Debug>:dv_ui>" and "$<LINK_ONLY:dv_core>" name dv_ui and dv_core); an alias
# is the target it names.
function(dv_linked_names link out)
  set(names "")
  if(link MATCHES "\\$<")
    string(REPLACE "::" "@@" words "${link}")
    string(REGEX MATCHALL "[A-Za-z0-9_.+@-]+" words "${words}")
    foreach(w IN LISTS words)
      string(REPLACE "@@" "::" w "${w}")
      if(TARGET ${w})
        dv_resolved(${w} w)
        list(APPEND names ${w})
      endif()
    endforeach()
  else()
    dv_resolved("${link}" name)
    set(names ${name})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(dv_direct_links target out)
  set(links "")
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND props LINK_LIBRARIES)
    endif()
    foreach(prop IN LISTS props)
      get_target_property(deps ${target} ${prop})
      if(deps)
        foreach(d IN LISTS deps)
          dv_linked_names("${d}" names)
          list(APPEND links ${names})
        endforeach()
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The program's libraries (targets built from src/) a target links directly or through targets that are
# not the program's: for each, in `<out>_ways`, the way there ("" when direct, else the targets in between
# joined by " > ").
function(dv_program_links target out)
  set(found "")
  set(ways "")
  set(seen "")
  dv_direct_links(${target} todo)
  set(todo_ways "")
  foreach(d IN LISTS todo)
    list(APPEND todo_ways "-")
  endforeach()
  while(todo)
    list(POP_FRONT todo d)
    list(POP_FRONT todo_ways way)
    if(d IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${d})
    if(DEFINED _dv_program_target_${d})
      list(APPEND found ${d})
      list(APPEND ways "${way}")
    elseif(TARGET ${d})
      dv_direct_links(${d} next)
      if(way STREQUAL "-")
        set(nextway "${d}")
      else()
        set(nextway "${way} > ${d}")
      endif()
      foreach(n IN LISTS next)
        list(APPEND todo ${n})
        list(APPEND todo_ways "${nextway}")
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
  set(${out}_ways ${ways} PARENT_SCOPE)
endfunction()

# The folder under src/ a path relative to src/ lies in, by its first part.
function(dv_folder_of rel out)
  string(REGEX REPLACE "/.*$" "" folder "${rel}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The files of a target's C and C++ sources without their extensions ("<folder>/Form." of Form.cpp): a
# file of that name is the source's own, whatever its extension.
function(dv_source_stems target out)
  set(stems "")
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  if(srcs)
    foreach(s IN LISTS srcs)
      if(s MATCHES "\\$<" OR NOT s MATCHES "\\.(c|cc|cpp|cxx)$")
        continue()
      endif()
      get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
      string(REGEX REPLACE "[^.]+$" "" stem "${abs}")
      list(APPEND stems "${stem}")
    endforeach()
  endif()
  set(${out} ${stems} PARENT_SCOPE)
endfunction()

# The build half of the check, beside this file.
set(DV_LAYER_CHECK_BUILD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/layer-check-build.sh)

# Runs the check once the whole project is configured, so that whatever links or sources are added after
# the call (from tests/ or bench/) are seen too.
function(dv_check_layers)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL dv_check_layers_now)
  # A changed build half judges every object again: its hash is in every object's stamp.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DV_LAYER_CHECK_BUILD_SCRIPT})
endfunction()

# Writes the file only when its text changed, so that what reads it is not made again for nothing.
function(dv_write_changed file text)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

# One line of a rules file: how the path is matched ("prefix" or "file"), the path, the group of the
# rule ("layer" or "window"), the label its finding starts with, and why.
macro(dv_rule match path group label why)
  string(APPEND rules "${match}\t${path}\t${group}\t${label}\t${why}\n")
endmacro()

function(dv_check_layers_now)
  set(src ${PROJECT_SOURCE_DIR}/src)
  get_directory_property(binsrc DIRECTORY ${src} BINARY_DIR)
  dv_collect_targets(${src} targets)
  foreach(t IN LISTS targets)
    set(_dv_program_target_${t} 1)
  endforeach()
  set(libraries "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(t MATCHES "^dv_" AND type MATCHES "LIBRARY$")
      list(APPEND libraries ${t})
    endif()
  endforeach()

  # The folders under src/: a new one must be given its layer.
  file(GLOB entries RELATIVE ${src} ${src}/*)
  set(folders "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY ${src}/${e})
      list(APPEND folders ${e})
    endif()
  endforeach()

  set(engine_faults "")
  set(layer_faults "")

  # The libraries' links against the layers, also those made through targets outside src/.
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH reldir ${src} ${dir})
    dv_folder_of(${reldir} folder)
    dv_program_links(${t} deps)
    foreach(d way IN ZIP_LISTS deps deps_ways)
      get_target_property(ddir ${d} SOURCE_DIR)
      file(RELATIVE_PATH drel ${src} ${ddir})
      dv_folder_of(${drel} used)
      dv_folder_use_fault(${folder} ${used} why)
      if(why)
        if(way STREQUAL "-")
          list(APPEND layer_faults "${folder}->${used}: ${t} links ${d} (${why})")
        else()
          list(APPEND layer_faults "${folder}->${used}: ${t} links ${d} through ${way} (${why})")
        endif()
      endif()
    endforeach()
  endforeach()

  foreach(t IN LISTS libraries)
    dv_is_window_library(${t} window)
    if(window)
      continue()
    endif()
    dv_link_closure(${t} closure)
    foreach(d IN LISTS closure)
      dv_is_window_library(${d} dwindow)
      if(d MATCHES "^Qt6::(Widgets|PrintSupport)$" OR dwindow)
        list(APPEND engine_faults "${t} links ${d}")
      endif()
    endforeach()
  endforeach()

  list(JOIN DV_KIT_FOLDERS ", " kits)
  list(JOIN DV_FEATURE_FOLDERS ", " features)
  set(engine_heading "An engine library reaches the windows:")
  string(CONCAT engine_advice "Engine libraries (dv_<name> without \"_ui\") must build without widgets: move the "
    "window piece into the folder's _ui library or the window kit, or hand progress and questions in as callbacks.")
  set(layer_heading "A folder reaches above its layer or into another feature:")
  string(CONCAT layer_advice "Layers, lowest first: platform; core; the kits (${kits}); the features (${features}); "
    "app. A folder uses only its own layer and those below; a feature uses another only through a link of "
    "DV_FEATURE_LINKS in cmake/LayerCheck.cmake, named with its reason. Move a helper two features share into "
    "the layer below them.")

  set(text "")
  if(engine_faults)
    list(REMOVE_DUPLICATES engine_faults)
    list(JOIN engine_faults "\n  " lines)
    string(APPEND text "${engine_heading}\n  ${lines}\n${engine_advice}\n")
  endif()
  if(layer_faults)
    list(REMOVE_DUPLICATES layer_faults)
    list(JOIN layer_faults "\n  " lines)
    string(APPEND text "${layer_heading}\n  ${lines}\n${layer_advice}\n")
  endif()
  if(text)
    message(FATAL_ERROR "${text}")
  endif()

  # ---- the rules the build judges by

  # What no engine library may reach: the window folders, every file and object of a window library, the
  # Qt headers of the widget and printing modules.
  set(window_rules "")
  foreach(folder IN LISTS DV_WINDOW_FOLDERS)
    string(APPEND window_rules "prefix\t${src}/${folder}/\twindow\t\ta file of the window folder src/${folder}\n")
    string(APPEND window_rules "prefix\t${binsrc}/${folder}/\twindow\t\ta file of the window folder src/${folder}\n")
  endforeach()
  foreach(t IN LISTS libraries)
    dv_is_window_library(${t} window)
    if(NOT window)
      continue()
    endif()
    get_target_property(bindir ${t} BINARY_DIR)
    dv_source_stems(${t} stems)
    foreach(stem IN LISTS stems)
      string(APPEND window_rules "prefix\t${stem}\twindow\t\ta file of the window library ${t}\n")
    endforeach()
    string(APPEND window_rules "prefix\t${bindir}/CMakeFiles/${t}.dir/\twindow\t\tan object of the window library ${t}\n")
  endforeach()
  foreach(module Widgets PrintSupport)
    foreach(incdir IN LISTS Qt6${module}_INCLUDE_DIRS)
      if(incdir MATCHES "Qt${module}$" AND IS_DIRECTORY ${incdir})
        string(APPEND window_rules "prefix\t${incdir}/\twindow\t\ta Qt ${module} header\n")
      endif()
    endforeach()
  endforeach()

  file(SHA1 ${DV_LAYER_CHECK_BUILD_SCRIPT} script_hash)
  set(rules_dir ${CMAKE_BINARY_DIR}/layer-check)

  # What tells which folder a file with several names (a hard link) belongs to: the folders of src/ and
  # its build folder with their layers, and the stem of every source of a target ("<folder>/Form." of
  # Form.cpp). Not part of the stamp: it decides only between the names of a hard-linked file.
  set(names "tree\t${src}/\ntree\t${binsrc}/\n")
  foreach(folder IN LISTS folders)
    dv_layer_of(${folder} layer)
    if(NOT layer EQUAL -1)
      string(APPEND names "layer\t${src}/${folder}/\t${layer}\nlayer\t${binsrc}/${folder}/\t${layer}\n")
    endif()
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    dv_source_stems(${t} stems)
    foreach(stem IN LISTS stems)
      string(APPEND names "source\t${stem}\n")
    endforeach()
  endforeach()
  set(names_file ${rules_dir}/names)
  dv_write_changed(${names_file} "${names}")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH reldir ${src} ${dir})
    dv_folder_of(${reldir} folder)
    set(rules "target\t${t}\nroot\t${PROJECT_SOURCE_DIR}/\nbuild\t${CMAKE_BINARY_DIR}/\nnames\t${names_file}\n")
    string(APPEND rules "group\twindow\t${engine_heading}\t${engine_advice}\n")
    string(APPEND rules "group\tlayer\t${layer_heading}\t${layer_advice}\n")
    foreach(used IN LISTS folders)
      dv_folder_use_fault(${folder} ${used} why)
      if(why)
        dv_rule(prefix ${src}/${used}/ layer "${folder}->${used}" "${why}")
        dv_rule(prefix ${binsrc}/${used}/ layer "${folder}->${used}" "${why}")
      endif()
    endforeach()
    dv_is_window_library(${t} window)
    if(t MATCHES "^dv_" AND type MATCHES "LIBRARY$" AND NOT window)
      string(APPEND rules "${window_rules}")
    endif()
    # The stamp makes a change judge every object of the target again.
    set(file ${rules_dir}/${t}.rules)
    dv_write_changed(${file} "${rules}")
    string(SHA1 stamp "${rules}${script_hash}")
    foreach(lang C CXX)
      get_target_property(launcher ${t} ${lang}_COMPILER_LAUNCHER)
      if(NOT launcher)
        set(launcher "")
      endif()
      set_property(TARGET ${t} PROPERTY ${lang}_COMPILER_LAUNCHER
                   /bin/sh ${DV_LAYER_CHECK_BUILD_SCRIPT} compile ${file} ${stamp} ${launcher})
    endforeach()
    set_property(TARGET ${t} PROPERTY RULE_LAUNCH_LINK
                 "/bin/sh \"${DV_LAYER_CHECK_BUILD_SCRIPT}\" link \"${file}\"")
  endforeach()
endfunction()
