# Peer check of the save format against .NET's BinaryFormatter under Mono.
# Included from tests/CMakeLists.txt; savetool is defined in tools/.
add_test(NAME nrbf_peer_check
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/nrbf_peer_check.sh $<TARGET_FILE:savetool> ${CMAKE_BINARY_DIR}/nrbf_peer)
set_tests_properties(nrbf_peer_check PROPERTIES TIMEOUT 300)
