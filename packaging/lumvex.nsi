; The per-user setup of Lumvex. scripts/package compiles it:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3 -DSTAGE=<folder> -DOUTFILE=<setup.exe> lumvex.nsi
; STAGE holds the files to install and files.nsh, which lists them for the install and the
; uninstall: the uninstaller deletes only what the setup put there, never a folder the user
; chose that holds other files.

; The program is 64-bit only, and so is the setup: it needs no 32-bit layer to run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "${STAGE}/files.nsh"

!define APP "Lumvex"
!define EXE "lumvex.exe"
!define PUBLISHER "Lumvex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumvex"
!define MAIN_CLASS "LumvexMain"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
; An install over an older one goes where that one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_ICON "${STAGE}/lumvex.ico"
!define MUI_UNICON "${STAGE}/lumvex.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString Running ${LANG_ENGLISH} "Lumvex is running. Close it and go on?"
LangString Running ${LANG_SIMPCHINESE} "Lumvex 正在运行。关闭它并继续吗？"
LangString StillRunning ${LANG_ENGLISH} "Lumvex did not close. Close it, then run this again."
LangString StillRunning ${LANG_SIMPCHINESE} "Lumvex 没有关闭。请关闭它后再运行本程序。"
LangString ProgramSection ${LANG_ENGLISH} "Lumvex"
LangString ProgramSection ${LANG_SIMPCHINESE} "Lumvex"
LangString ProgramDesc ${LANG_ENGLISH} "The program, its shortcut and its entry; the file types go back to the programs that had them."
LangString ProgramDesc ${LANG_SIMPCHINESE} "程序、快捷方式和卸载项；文件类型交还给原来的程序。"
LangString DataSection ${LANG_ENGLISH} "My settings"
LangString DataSection ${LANG_SIMPCHINESE} "我的设置"
LangString DataDesc ${LANG_ENGLISH} "Set.ini and the rest of the data folder $APPDATA\${APP}."
LangString DataDesc ${LANG_SIMPCHINESE} "Set.ini 及数据文件夹 $APPDATA\${APP} 中的其他文件。"

; Pages in the system's UI language: Chinese for any Chinese, English otherwise.
!macro PickLanguage
    System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
    IntOp $0 $0 & 0x3FF
    ${If} $0 = 0x04
        StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
    ${Else}
        StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
!macroend

; A running viewer would keep its exe locked and rewrite Set.ini on exit: it is closed
; first, after asking unless silent; one that will not close stops the setup before it
; changes anything.
!macro CloseRunning
    FindWindow $0 "${MAIN_CLASS}"
    ${If} $0 <> 0
        ${IfNot} ${Silent}
            MessageBox MB_OKCANCEL|MB_ICONQUESTION "$(Running)" IDOK +2
            Abort
        ${EndIf}
        ; Asked again every second: a viewer may first have a question of its own open.
        StrCpy $1 0
        ${DoUntil} $0 = 0
            IntOp $2 $1 % 10
            ${If} $2 = 0
                SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
            ${EndIf}
            ${If} $1 >= 100
                MessageBox MB_OK|MB_ICONSTOP "$(StillRunning)" /SD IDOK
                Abort
            ${EndIf}
            Sleep 100
            IntOp $1 $1 + 1
            FindWindow $0 "${MAIN_CLASS}"
        ${Loop}
    ${EndIf}
!macroend

Function .onInit
    !insertmacro PickLanguage
FunctionEnd

Function un.onInit
    !insertmacro PickLanguage
FunctionEnd

Section "Lumvex" SecProgram
    SectionIn RO
    !insertmacro CloseRunning
    SetOutPath "$INSTDIR"
    ; Set.ini lives in the user's data folder and the associations in the registry: an
    ; install over an older version replaces the files only.
    !insertmacro LumvexInstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetShellVarContext current
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "un.$(ProgramSection)" UnSecProgram
    SectionIn RO
    !insertmacro CloseRunning
    ; The file types first, while the exe is there to give them back.
    IfFileExists "$INSTDIR\${EXE}" 0 +2
        ExecWait '"$INSTDIR\${EXE}" /unassociate'
    !insertmacro LumvexUninstallFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"  ; only when empty: whatever the user put there stays

    SetShellVarContext current
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Not ticked by default, so a silent uninstall keeps the user's settings.
Section /o "un.$(DataSection)" UnSecData
    SetShellVarContext current
    RMDir /r "$APPDATA\${APP}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${UnSecProgram} $(ProgramDesc)
    !insertmacro MUI_DESCRIPTION_TEXT ${UnSecData} $(DataDesc)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
