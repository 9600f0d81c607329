; The Windows installer: the program and the teacher's command in one folder, Start-menu
; entries for both, an uninstaller. Made by scripts/build-windows:
;   makensis -DVERSION=1.0 -DSTAGE=<install tree> -DICON=<.ico> -DOUTFILE=<installer> ulmarika.nsi
; "setup.exe /S" installs silently, "uninstall.exe /S" removes silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Ульмарика"
; The name as Russian declines it, where the pages put it after a word that governs its case:
; "Установка Ульмарики", "Программа установит Ульмарику".
!define PRODUCT_GENITIVE "Ульмарики"
!define PRODUCT_ACCUSATIVE "Ульмарику"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ulmarika"
!define LOG "C:\result.log"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ulmarika"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Every text of the pages that names the program, in place of the language file's, which puts
; the name as it is given, undeclined.
!define MUI_PAGE_HEADER_TEXT "Выбор папки установки"
!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку для установки ${PRODUCT_GENITIVE}."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Программа установит ${PRODUCT_ACCUSATIVE} в указанную папку. \
    Чтобы установить её в другую папку, нажмите кнопку $\"Обзор$\" и укажите её. $_CLICK"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Копирование файлов"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, идёт копирование файлов ${PRODUCT_GENITIVE}..."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_HEADER_TEXT "Удаление ${PRODUCT_GENITIVE}"
!define MUI_PAGE_HEADER_SUBTEXT "Удаление ${PRODUCT_GENITIVE} с компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Программа удалит ${PRODUCT_ACCUSATIVE} с этого компьютера. \
    Журнал результатов C:\result.log останется на месте. $_CLICK"
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_TEXT "Удаление"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, идёт удаление файлов ${PRODUCT_GENITIVE}..."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
; The window captions and the folder dialog's text.
LangString ^SetupCaption ${LANG_RUSSIAN} "Установка ${PRODUCT_GENITIVE}"
LangString ^UninstallCaption ${LANG_RUSSIAN} "Удаление ${PRODUCT_GENITIVE}"
LangString ^DirBrowseText ${LANG_RUSSIAN} "Укажите папку для установки ${PRODUCT_GENITIVE}:"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Ульмарика"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\ulmarika.exe" "" \
        "$INSTDIR\ulmarika.exe" 0
    ; The teacher's results: the class window on the log, and the log as a table in a
    ; console window that stays open.
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Результаты теста.lnk" "$INSTDIR\ulmarika-class.exe" \
        "" "$INSTDIR\ulmarika.exe" 0
    SetOutPath "C:\"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Результаты класса.lnk" "$SYSDIR\cmd.exe" \
        '/k ""$INSTDIR\ulmarika-results.exe" "${LOG}""' "$INSTDIR\ulmarika.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Удалить ${PRODUCT_ACCUSATIVE}.lnk" "$INSTDIR\uninstall.exe"

    ; The log lies in the root of drive C, where Windows lets ordinary users make folders but
    ; not files: the installer makes it empty (the first registration writes into it) and
    ; lets every user of the machine write it. A log that is there already is kept whole.
    IfFileExists "${LOG}" log_ready
        FileOpen $0 "${LOG}" w
        FileClose $0
    log_ready:
    nsExec::Exec '"$SYSDIR\icacls.exe" "${LOG}" /grant *S-1-5-32-545:(M)'
    Pop $0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ulmarika.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The results in C:\result.log belong to the school: the uninstaller leaves them.
Section "Uninstall"
    SetShellVarContext all
    RMDir /r "$SMPROGRAMS\${PRODUCT}"
    RMDir /r "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
