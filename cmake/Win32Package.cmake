# The Windows programs' resources, and what an installed game holds.
include(cmake/Win32Resources.cmake)

kalvenor_win32_resources(kalvenor-replay DESCRIPTION "Kalvenor 步骤回放" MANIFEST console.exe.manifest)
kalvenor_win32_resources(kalvenor-solve DESCRIPTION "Kalvenor 求解" MANIFEST console.exe.manifest)
if(TARGET kalvenor)
  kalvenor_win32_resources(kalvenor DESCRIPTION "Kalvenor ${PROJECT_VERSION} - 数字角力游戏" MANIFEST kalvenor.exe.manifest)
endif()
