#!/usr/bin/env python3
"""Builds the run-time localization tables from the all-language records.

The records (assets/LocalizationTool/Config/) hold every text and every sprite of the game once,
with one entry per language:

    text_config.txt          {"TextList": [{"ID": 1, "Infos": [{"Language": "English", "Content": "Level {0}"},
                                                              {"Language": "Chinese", "Content": "第 {0} 关"}]}, ...]}
    sprite_config_all.json   {"SpriteList": [{"ID": 1, "Description": "...", "Infos": [{"Language": ..., "Content": "Image/..."}]}]}

Each language gets its own pair of run-time tables, the files the game loads:

    English   assets/LocalizationTool/text_config.json, sprite_config.json
    Chinese   assets/LocalizationTool/Chinese/text_config.json, sprite_config.json

Edit the records, then run this script and commit the records and the tables together. An entry
missing in a language leaves that id out of the language's table (and is printed here); the game's
--validate names every such id, and any text whose placeholders ({0}, {1:D2}) differ between the
languages.

    python3 tools/build_localization.py          rewrites the tables
    python3 tools/build_localization.py --check  only says whether the tables are what the records make
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
TOOL = ROOT / "assets" / "LocalizationTool"
RECORDS = TOOL / "Config"
LANGUAGES = ["English", "Chinese"]  # EAppLanguage order: English = 0, Chinese = 1


def table_dir(language):
    return TOOL if language == "English" else TOOL / language


def language_name(value, where):
    if isinstance(value, int) and 0 <= value < len(LANGUAGES):
        return LANGUAGES[value]
    if value in LANGUAGES:
        return value
    raise SystemExit(f"{where}: 'Language' {value!r} is not one of {', '.join(LANGUAGES)}")


def read_records(file_name, list_key):
    path = RECORDS / file_name
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise SystemExit(f"{path}: {e}")
    if not isinstance(data, dict) or not isinstance(data.get(list_key), list):
        raise SystemExit(f"{path}: expected an object with the list \"{list_key}\"")
    per_language = {language: {} for language in LANGUAGES}
    missing = []
    seen = set()
    for n, record in enumerate(data[list_key], 1):
        where = f"{path.name} record {n}"
        if not isinstance(record, dict) or not isinstance(record.get("ID"), int) or isinstance(record.get("ID"), bool):
            raise SystemExit(f"{where}: needs a whole-number \"ID\"")
        rid = record["ID"]
        if rid in seen:
            raise SystemExit(f"{where}: ID {rid} is also the ID of an earlier record")
        seen.add(rid)
        infos = record.get("Infos")
        if not isinstance(infos, list):
            raise SystemExit(f"{where} (ID {rid}): needs a list \"Infos\"")
        for info in infos:
            if not isinstance(info, dict) or not isinstance(info.get("Content"), str):
                raise SystemExit(f"{where} (ID {rid}): each entry of \"Infos\" needs a text \"Content\"")
            language = language_name(info.get("Language"), f"{where} (ID {rid})")
            if rid in per_language[language]:
                raise SystemExit(f"{where} (ID {rid}): two {language} entries")
            if info["Content"]:
                per_language[language][rid] = info["Content"]
        missing += [f"{path.name} ID {rid}: no {language} entry" for language in LANGUAGES
                    if rid not in per_language[language]]
    return per_language, missing


def table_text(array_key, items):
    lines = [json.dumps({"ID": i, "Content": items[i]}, ensure_ascii=False) for i in sorted(items)]
    body = ",\n".join("    " + line for line in lines)
    return "{\n  \"" + array_key + "\": [\n" + body + ("\n" if lines else "") + "  ]\n}\n"


def outputs():
    texts, missing_texts = read_records("text_config.txt", "TextList")
    sprites, missing_sprites = read_records("sprite_config_all.json", "SpriteList")
    files = {}
    for language in LANGUAGES:
        folder = table_dir(language)
        files[folder / "text_config.json"] = table_text("textConfigAssetItems", texts[language])
        files[folder / "sprite_config.json"] = table_text("spriteConfigAssetItems", sprites[language])
    return files, missing_texts + missing_sprites


def main(argv):
    check = "--check" in argv[1:]
    files, missing = outputs()
    for line in missing:
        print("build_localization: " + line, file=sys.stderr)
    stale = [p for p, text in files.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    if check:
        for p in stale:
            print(f"build_localization: {p.relative_to(ROOT)} is not what the records make: "
                  "run python3 tools/build_localization.py", file=sys.stderr)
        return 1 if stale else 0
    for p in stale:
        p.parent.mkdir(parents=True, exist_ok=True)
        tmp = p.with_name(p.name + ".tmp")
        tmp.write_text(files[p], encoding="utf-8")
        tmp.replace(p)
        print(f"build_localization: wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
