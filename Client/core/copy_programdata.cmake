# Copies the default program folder: SOURCE_DIR into TARGET_DIR, each file
# only when it differs.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(file IN LISTS files)
    if(file MATCHES "(^|/)\\.git")
        continue()
    endif()
    set(target ${TARGET_DIR}/${file})
    get_filename_component(folder ${target} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${SOURCE_DIR}/${file} ${target} ONLY_IF_DIFFERENT)
endforeach()
