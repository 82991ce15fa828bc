; SPDX-License-Identifier: GPL-3.0-or-later
; The per-user installer of Zendrel for 64-bit Windows (NSIS). Defines given by
; make-installer: VERSION, STAGE (the folder that runs as it is), ICON, OUTFILE,
; SIZE_KB, and the generated lists FILES_INSTALL and FILES_UNINSTALL.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zendrel"

Name "Zendrel"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; The user's own programs folder: no administrator rights needed.
InstallDir "$LOCALAPPDATA\Programs\Zendrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The installer speaks the user's language where it has it.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"
LangString PlayerRunning ${LANG_ENGLISH} "Zendrel is running. Close it, then choose Retry."
LangString PlayerRunning ${LANG_GERMAN} "Zendrel läuft noch. Schließen Sie es und wählen Sie dann Wiederholen."
LangString PlayerRunning ${LANG_FRENCH} "Zendrel est en cours d'exécution. Fermez-le, puis choisissez Réessayer."

; A running player holds its files open, and Windows removes none of them:
; the uninstaller waits for it to be closed (its single-instance mutex gone),
; and a silent one ends with error level 2, having changed nothing.
!define SYNCHRONIZE 0x00100000
Function un.onInit
    retry:
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "ZendrelOrvanta") p .r0'
        StrCmp $0 0 done
        System::Call 'kernel32::CloseHandle(p r0)'
        IfSilent 0 ask
            SetErrorLevel 2
            Quit
    ask:
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PlayerRunning)" /SD IDCANCEL IDRETRY retry
        Quit
    done:
FunctionEnd

Section "Zendrel"
    SetShellVarContext current
    !include "${FILES_INSTALL}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Zendrel.lnk" "$INSTDIR\zendrel.exe" "" "$INSTDIR\zendrel.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zendrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orvanta Software"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zendrel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    ; The file types go back to their earlier openers while the program is still there.
    ExecWait '"$INSTDIR\zendrel.exe" --unregister-file-types' $0
    DetailPrint "Giving back the file types: exit code $0"
    Delete "$SMPROGRAMS\Zendrel.lnk"
    ; Only the files this installer put there: the folder may hold the user's own.
    !include "${FILES_UNINSTALL}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The settings (HKCU\Orvanta Software) stay, for a later installation.
SectionEnd
