#!/usr/bin/env bash
# Every DLL that a program or a library of FOLDER imports is there for it on a stock Windows:
# it lies in FOLDER itself, where the loader looks first, or it is one of Windows' own. Reads
# the import table of every .exe and .dll in FOLDER and below (x86_64-w64-mingw32-objdump -p),
# prints what each imports and fails naming each DLL that nothing supplies.
#
#   tests/windows/imports.sh FOLDER
#
# Wine holds copies of DLLs that Windows does not have (zlib1.dll among them), so a program can
# run under Wine and still not start on Windows: this reads the files, not what Wine loads.
set -euo pipefail

folder=${1:?usage: imports.sh FOLDER}
[ -d "$folder" ] || { echo "imports: no folder $folder" >&2; exit 2; }

# Windows' own DLLs, which every Windows 10 and 11 has in System32: as the Windows API
# reference names them (learn.microsoft.com/windows/win32/api, the DLL line of each function's
# Requirements table), and the Universal C Runtime's and the old C run-time's DLLs
# (ucrtbase.dll, msvcrt.dll), which are part of the system since Windows 10. Names in lower
# case. API sets (api-ms-win-*.dll, learn.microsoft.com/windows/win32/apiindex/windows-apisets)
# are names the loader maps onto these, since Windows 7.
system_dlls="
advapi32 authz bcrypt cfgmgr32 comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dbghelp dnsapi
dwmapi dwrite dxgi gdi32 gdiplus hid imm32 iphlpapi kernel32 mpr msimg32 msvcrt ncrypt netapi32
normaliz ntdll ole32 oleacc oleaut32 opengl32 powrprof propsys psapi rpcrt4 secur32 setupapi
shcore shell32 shlwapi ucrtbase urlmon user32 userenv usp10 uxtheme version windowscodecs
winhttp wininet winmm winspool.drv ws2_32 wtsapi32
"

is_system() {
    local name=${1,,}
    case $name in api-ms-win-* | ext-ms-win-*) return 0 ;; esac
    name=${name%.dll}
    [[ " ${system_dlls//$'\n'/ } " == *" $name "* ]]
}

shipped=" "
for dll in "$folder"/*.dll "$folder"/*.DLL; do
    [ -f "$dll" ] || continue
    name=$(basename "$dll")
    shipped+="${name,,} "
done

files=0
missing=()
while IFS= read -r -d '' file; do
    files=$((files + 1))
    imports=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    echo "imports: ${file#"$folder"/}: $(echo $imports)"
    for dll in $imports; do
        is_system "$dll" || [[ "$shipped" == *" ${dll,,} "* ]] || missing+=("${file#"$folder"/} needs $dll")
    done
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)

[ "$files" -gt 0 ] || { echo "imports: no .exe or .dll in $folder" >&2; exit 1; }
if [ ${#missing[@]} -gt 0 ]; then
    printf 'imports: FAIL: %s, which is neither beside it nor one of Windows'"'"' own\n' "${missing[@]}" >&2
    exit 1
fi
echo "imports: $files files; every DLL they import is shipped or Windows' own"
