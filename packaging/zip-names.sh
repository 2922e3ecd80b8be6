# Sourced by package.sh and the end-to-end checks: the general-purpose flags of the entries of a zip
# archive without a comment. zip writes the names in UTF-8 without saying so, and Windows then
# reads 使用说明.txt in the code page of its console; bit 11 of the flags says "the name is UTF-8".

zip_u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }  # little-endian, as the format and this machine
zip_u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# zip_entries <zip>: for each entry, the offset of its central header, of its local header, and its
# name, a line each, tab-separated.
zip_entries() {
    local file=$1 end count entry i name_length
    end=$(($(stat -c %s "$file") - 22))
    if [[ $(zip_u32 "$file" "$end") != $((0x06054b50)) ]]; then
        echo "$file: no end of the central directory where expected" >&2
        return 1
    fi
    count=$(zip_u16 "$file" $((end + 10)))
    entry=$(zip_u32 "$file" $((end + 16)))
    for ((i = 0; i < count; i++)); do
        name_length=$(zip_u16 "$file" $((entry + 28)))
        printf '%s\t%s\t%s\n' "$entry" "$(zip_u32 "$file" $((entry + 42)))" "$(tail -c +$((entry + 47)) "$file" | head -c "$name_length")"
        entry=$((entry + 46 + name_length + $(zip_u16 "$file" $((entry + 30))) + $(zip_u16 "$file" $((entry + 32)))))
    done
}

# zip_set_utf8_flag <zip> <offset of a header's flags>: sets bit 11.
zip_set_utf8_flag() {
    local flags
    flags=$(($(zip_u16 "$1" "$2") | 0x800))
    # shellcheck disable=SC2059 # the format is the two bytes
    printf "$(printf '\\x%02x\\x%02x' $((flags & 0xFF)) $((flags >> 8)))" |
        dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Marks every name of the archive as UTF-8, in its central and its local header.
zip_mark_names_utf8() {
    local central local_header name entries
    entries=$(zip_entries "$1") || return 1
    while IFS=$'\t' read -r central local_header name; do
        zip_set_utf8_flag "$1" $((central + 8))
        zip_set_utf8_flag "$1" $((local_header + 6))
    done <<<"$entries"
}

# The names of the archive marked as UTF-8 in both headers, a line each.
zip_utf8_names() {
    local central local_header name entries
    entries=$(zip_entries "$1") || return 1
    while IFS=$'\t' read -r central local_header name; do
        if (($(zip_u16 "$1" $((central + 8))) & $(zip_u16 "$1" $((local_header + 6))) & 0x800)); then
            echo "$name"
        fi
    done <<<"$entries"
}
