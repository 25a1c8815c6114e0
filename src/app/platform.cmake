# The desktop side of the viewer: Qt message dialogs, the real AppPlatform, JPEG decoding
# with libjpeg and the bundled pictures.
set(QBX_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(qbx_platform STATIC
    ${QBX_PLATFORM_DIR}/systemplatform.cpp ${QBX_PLATFORM_DIR}/systemplatform.h
    ${QBX_PLATFORM_DIR}/jpegimage.cpp ${QBX_PLATFORM_DIR}/jpegimage.h
    ${QBX_PLATFORM_DIR}/platform.h
    ${QBX_PLATFORM_DIR}/../ui/qtdialogs.cpp ${QBX_PLATFORM_DIR}/../ui/qtdialogs.h
    ${QBX_PLATFORM_DIR}/assets.qrc
)
set_target_properties(qbx_platform PROPERTIES AUTORCC ON)
target_include_directories(qbx_platform PUBLIC ${QBX_PLATFORM_DIR} ${QBX_PLATFORM_DIR}/../ui)
target_link_libraries(qbx_platform PUBLIC qbx_data Qt6::Widgets Qt6::DBus PRIVATE JPEG::JPEG)
