# Every target compiles its sources in batches: a batch parses the standard
# library's, Qt's and the test framework's headers once instead of once a
# source, which is most of what a cold build costs. Eight a batch keep a
# compiler under a gigabyte. -DOSTREL_UNITY_BUILD=OFF compiles each source
# on its own (quicker to rebuild one changed file).
option(OSTREL_UNITY_BUILD "Compile the sources of a target in batches" ON)
set(CMAKE_UNITY_BUILD ${OSTREL_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# A source's own types stay its own in a batch; GCC warns as if they leaked.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)

# Sources whose file-local names clash with another source's of the same
# target, compiled on their own (paths from the source root). A new clash
# shows as a redefinition in a Unity/unity_N_cxx.cxx: rename the local name
# or add the later source here.
set(OSTREL_UNITY_APART
    Client/chatlines/chat_sender.cpp
    Client/chatlines/horn_line_builder.cpp
    # Each defines the golden egg's window: alone, the linker pulls in only
    # the one a program needs.
    Client/panels/chat/chat_popups.cpp
    Client/chatlines/say_line_builder.cpp
    Client/panels/chatinput/dialog_quick_word.cpp
    Client/panels/chatinput/horns/dialog_set_greetings.cpp
    Client/panels/chatinput/horns/wnd_new_horn_msg_bar.cpp
    Client/core/greeting_list.cpp
    Client/core/md5.cpp
    Client/core/saved_accounts.cpp
    Client/panels/games/dialog_game.cpp
    Client/panels/games/flash_host_wnd.cpp
    Client/panels/games/wnd_gloden_egg.cpp
    Client/panels/games/wnd_tab_ctrl.cpp
    Client/panels/gifts/message_prop_list_wnd.cpp
    Client/panels/gifts/special/dialog_group_props.cpp
    Client/panels/gifts/special/dialog_message_prop.cpp
    Client/panels/gifts/special/dialog_prop_records.cpp
    Client/panels/gifts/special/star_grab_dialogs.cpp
    Client/hall/dialog_waitting.cpp
    Client/hall/main_frame_hall.cpp
    Client/hall/wnd_user_info.cpp
    Client/roomsession/model/notice_payloads.cpp
    Client/roomsession/model/prop_result_json.cpp
    Client/roomsession/model/room_chat_settings.cpp
    Client/rooms/base/player_dlg_management.cpp
    Client/rooms/base/player_dlg_notices.cpp
    Client/rooms/base/room_gifts.cpp
    Client/rooms/base/room_gifts_props.cpp
    Client/panels/room/model/recent_gift.cpp
    Client/ui/skin/big_screen_pictures.cpp
    Client/ui/skin/chat_input_pictures.cpp
    Client/ui/skin/chat_pictures.cpp
    Client/ui/skin/games_pictures.cpp
    Client/ui/skin/hall_pictures.cpp
    Client/ui/skin/horn_bar_pictures.cpp
    Client/ui/skin/item_pictures.cpp
    Client/ui/skin/mic_bar_pictures.cpp
    Client/ui/skin/room_panel_pictures.cpp
    Client/ui/skin/screen_room_pictures.cpp
    Client/ui/skin/special_gift_pictures.cpp
    Client/ui/skin/tambor_skin.cpp
    Client/ui/skin/user_pictures.cpp
    Client/ui/skin_list_box.cpp
    Client/ui/slider_ex.cpp
    Client/ui/zw_dlg_btn.cpp
    Client/panels/video/wnd_maixu_bar.cpp
    Client/panels/video/wnd_new_host_av_bar.cpp
    Client/panels/video/wnd_pop_game_av_bar.cpp
    Client/panels/video/wnd_sscreen_manager_bar.cpp
    Sorvane/module/video_window.cpp
    Tambor/app/speaker_page.cpp
    Tambor/app/video_device_page.cpp
    platform/base/window_message_sender.cpp
    platform/ui/hot_keys.cpp
    platform/ui/message_box.cpp
    platform/ui/program_resources.cpp
    platform/ui/system_menu.cpp
    platform/ui/window_icon.cpp
    platform/ui/winuser.cpp
    platform/web/flash_engine_player.cpp
    platform/web/flash_player.cpp
    platform/web/flash_reach.cpp
    tests/Carrow/hall_session_test.cpp
    tests/Carrow/json_replies_test.cpp
    tests/Carrow/stream_codec_test.cpp
    tests/Client/app/big_screen_app_test.cpp
    tests/Client/app/hall_app_test.cpp
    tests/Client/app/hall_relays_app_test.cpp
    tests/Client/app/lanmoor_login_test.cpp
    tests/Client/app/room_chat_app_test.cpp
    tests/Client/app/room_chat_input_app_test.cpp
    tests/Client/app/room_crowd_app_test.cpp
    tests/Client/app/room_games_app_test.cpp
    tests/Client/app/room_gifts_app_test.cpp
    tests/Client/app/room_horns_app_test.cpp
    tests/Client/app/room_lines_app_test.cpp
    tests/Client/app/room_special_gifts_app_test.cpp
    tests/Client/app/room_window_app_test.cpp
    tests/Client/app/settings_app_test.cpp
    tests/Client/app/std_room_app_test.cpp
    tests/Client/app/web_bridge_app_test.cpp
    tests/Client/chat/chat_sender_test.cpp
    tests/Client/chat/chat_view_rules_test.cpp
    tests/Client/chat/enter_line_test.cpp
    tests/Client/chat/gift_line_test.cpp
    tests/Client/chat/notice_line_test.cpp
    tests/Client/chat/say_line_test.cpp
    tests/Client/chat/star_line_test.cpp
    tests/Client/chat/tip_line_test.cpp
    tests/Client/chat_room/room_link.cpp
    tests/Client/chat_view/chat_bar_test.cpp
    tests/Client/chatinput/horn_dialogs/notice_editors_test.cpp
    tests/Client/chatinput/model/chat_targets_test.cpp
    tests/Client/core/crash_secrets_test.cpp
    tests/Client/core/global_data_settings_test.cpp
    tests/Client/core/user_history_test.cpp
    tests/Client/games/game_windows_test.cpp
    tests/Client/gifts/model/gift_rules_test.cpp
    tests/Client/gifts/special/model/mass_gift_rules_test.cpp
    tests/Client/gifts/special/model/message_prop_rules_test.cpp
    tests/Client/gifts/special/model/user_id_gift_rules_test.cpp
    tests/Client/hall/notices_test.cpp
    tests/Client/room/model/management_commands_test.cpp
    tests/Client/room/model/room_dialog_rules_test.cpp
    tests/Client/room/room_gift_bar_test.cpp
    tests/Client/room/room_notices_wire_test.cpp
    tests/Client/room/room_special_gifts_wire_test.cpp
    tests/Client/room_session/room_closing_test.cpp
    tests/Client/room_session/room_flood_test.cpp
    tests/Client/room_session/room_sink_slots_test.cpp
    tests/Client/roomlayouts/topscreen/model/game_screen_view_test.cpp
    tests/Client/ui/skin_button_test.cpp
    tests/Client/ui/skin_static_test.cpp
    tests/Client/ui/toolkit_windows_test.cpp
    tests/Client/users/model/user_bar_model_test.cpp
    tests/Quillet/quillet_requests_test.cpp
    tests/Tambor/mixer_access_test.cpp
    tests/fakeserver/room/fake_room_horns_test.cpp
    tests/fakeserver/sample/ranking_pages.cpp
    tests/net/tcp_client_test.cpp
)

# Called once every folder is added: the property belongs to the folder that
# made the target, so it is set in each of them.
function(ostrel_keep_unity_apart)
    set(folders ${CMAKE_SOURCE_DIR})
    set(pending ${CMAKE_SOURCE_DIR})
    while(pending)
        list(POP_FRONT pending folder)
        get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${children})
        list(APPEND pending ${children})
    endwhile()
    set(sources "")
    foreach(source IN LISTS OSTREL_UNITY_APART)
        list(APPEND sources ${CMAKE_SOURCE_DIR}/${source})
    endforeach()
    if(sources)
        set_source_files_properties(${sources} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()
