; ZeltoSetup.exe: installs Zelto.exe, Updater.exe and the documents into the program folder and
; ZeltoFS9.dll into Flight Simulator 2004's Modules folder, with a Start-menu entry and an
; uninstaller. Built by CMake (installer/CMakeLists.txt) with makensis:
;   makensis -DBIN=<folder of the deliverables> -DDOCS=<folder of the documents> -DOUTFILE=<exe> zelto.nsi
Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "Zelto"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Zelto"
Var SimFolder

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelto"

!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Flight Simulator 2004"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Zelto puts its module into the Modules folder of Flight Simulator 2004. Choose the simulator's folder (the one that holds fs9.exe)."
!define MUI_DIRECTORYPAGE_VARIABLE $SimFolder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckSimFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The simulator's main window class: while it exists the simulator runs and holds its module.
!macro RefuseWhileSimulatorRuns
  FindWindow $0 "FS98MAIN"
  ${If} $0 != 0
    MessageBox MB_ICONSTOP "Flight Simulator 2004 is running. Please close it and run the setup again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; The simulator's folder from the registry, in the order the Updater looks for it.
Function FindSimFolder
  SetRegView 32
  ReadRegStr $SimFolder HKLM "SOFTWARE\WOW6432Node\Microsoft\Microsoft Games\Flight Simulator\9.0" "EXEPath"
  ${If} $SimFolder == ""
    ReadRegStr $SimFolder HKLM "SOFTWARE\WOW6432Node\Microsoft\Microsoft Games\Flight Simulator\9.0" "EXE Path"
  ${EndIf}
  ${If} $SimFolder == ""
    ReadRegStr $SimFolder HKLM "SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0" "EXEPath"
  ${EndIf}
  ${If} $SimFolder == ""
    ReadRegStr $SimFolder HKLM "SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0" "EXE Path"
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro RefuseWhileSimulatorRuns
  Call FindSimFolder
  ${If} $SimFolder == ""
  ${AndIf} ${Silent}
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd

Function CheckSimFolder
  ${IfNot} ${FileExists} "$SimFolder\fs9.exe"
    MessageBox MB_ICONEXCLAMATION "fs9.exe is not in this folder." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Zelto"
  !insertmacro RefuseWhileSimulatorRuns
  SetOutPath "$INSTDIR"
  File "${BIN}\Zelto.exe"
  File "${BIN}\Updater.exe"
  File "${DOCS}\changelog.txt"
  File "${DOCS}\manual_en.pdf"
  SetOutPath "$SimFolder\Modules"
  File "${BIN}\ZeltoFS9.dll"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Zelto"
  CreateShortCut "$SMPROGRAMS\Zelto\Zelto.lnk" "$INSTDIR\Zelto.exe"
  CreateShortCut "$SMPROGRAMS\Zelto\Zelto manual.lnk" "$INSTDIR\manual_en.pdf"
  CreateShortCut "$SMPROGRAMS\Zelto\Uninstall Zelto.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zelto"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zelto"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ModulesFolder" "$SimFolder\Modules"
SectionEnd

!macro RemoveInstalled name
  Delete "$INSTDIR\${name}"
  Delete "$INSTDIR\${name}.old"
  Delete "$INSTDIR\${name}.download"
!macroend

Function un.onInit
  !insertmacro RefuseWhileSimulatorRuns
FunctionEnd

; Removes what the setup installed, and the leftovers of an interrupted update; the user's data
; folder (settings, key bindings, viewpoints, logs) stays.
Section "Uninstall"
  ReadRegStr $SimFolder HKLM "${UNINSTALL_KEY}" "ModulesFolder"
  ${If} $SimFolder != ""
    Delete "$SimFolder\ZeltoFS9.dll"
    Delete "$SimFolder\ZeltoFS9.dll.old"
    Delete "$SimFolder\ZeltoFS9.dll.download"
    Delete "$SimFolder\ZeltoFS9.launch"
  ${EndIf}
  !insertmacro RemoveInstalled "Zelto.exe"
  !insertmacro RemoveInstalled "Updater.exe"
  !insertmacro RemoveInstalled "changelog.txt"
  !insertmacro RemoveInstalled "manual_en.pdf"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Zelto\Zelto.lnk"
  Delete "$SMPROGRAMS\Zelto\Zelto manual.lnk"
  Delete "$SMPROGRAMS\Zelto\Uninstall Zelto.lnk"
  RMDir "$SMPROGRAMS\Zelto"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
