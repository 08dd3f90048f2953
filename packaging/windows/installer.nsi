; The Windows installer, murov-VERSION-setup.exe, made by scripts/package.sh with NSIS
; (makensis) from the Windows archive's layout. It installs every file of that layout into
; Program Files (installed.txt in place of portable.txt, so the game keeps what it writes
; for the player in %APPDATA%\murov), start-menu entries for the game and, when the layout
; holds it, the level editor, and an entry in the list of installed programs. Its
; uninstaller removes exactly the files it installed and leaves %APPDATA%\murov, the
; player's saves and settings, as it is. Silent: setup.exe /S [/D=DIR] and
; uninstall.exe /S.
;
; package.sh defines:
;   VERSION     the project version
;   TREE        the directory of the layout to install (the archive's, unpacked)
;   FILES       a file of File lines for every file of TREE, with SetOutPath lines
;   REMOVE      a file of Delete and RMDir lines for the same files and folders
;   ICON        the game's icon (murov.ico of the Windows build)
;   OUT         the installer to write
;   HAS_EDITOR  defined when the layout holds murov-edit.exe

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

; What the start menu's entry for the game starts: the program, and its arguments.
!define GAME_ARGUMENTS ""

!define NAME "MUROV ENGINE 3D"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\murov"
!define MENU_FOLDER "$SMPROGRAMS\${NAME}"

Name "${NAME} ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "CompanyName" "MUROV ENGINE 3D developers"
VIAddVersionKey "LegalCopyright" "MIT licence; see LICENSE.txt"
ShowInstDetails show
ShowUnInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "This file marks an installed ${NAME}.$\r$\n$\r$\n"
  FileWrite $0 "While it lies beside the programs, the game reads its levels, texture pack and$\r$\n"
  FileWrite $0 "sounds from the assets folder here and keeps its saves, settings, screenshots and$\r$\n"
  FileWrite $0 "recordings in %APPDATA%\murov. README.txt tells the rest.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The start menu: the game from its folder, so a relative path it is given is read there.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${NAME}.lnk" "$INSTDIR\murov.exe" "${GAME_ARGUMENTS}" \
      "$INSTDIR\murov.exe" 0
  !ifdef HAS_EDITOR
    CreateShortcut "${MENU_FOLDER}\${NAME} level editor.lnk" "$INSTDIR\murov-edit.exe" "" \
        "$INSTDIR\murov-edit.exe" 0
  !endif
  CreateShortcut "${MENU_FOLDER}\Uninstall ${NAME}.lnk" "$INSTDIR\uninstall.exe"

  ; The list of installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "MUROV ENGINE 3D developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\murov.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${MENU_FOLDER}\${NAME}.lnk"
  Delete "${MENU_FOLDER}\${NAME} level editor.lnk"
  Delete "${MENU_FOLDER}\Uninstall ${NAME}.lnk"
  RMDir "${MENU_FOLDER}"
  Delete "$INSTDIR\installed.txt"
  !include "${REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
