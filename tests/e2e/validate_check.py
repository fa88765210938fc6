#!/usr/bin/env python3
"""--validate on broken copies of the shipped content: each case breaks one thing in a fresh copy
of the assets and expects a non-zero exit, the fault named once (file and field), and no flood of
lines for a fault that many objects share. The shipped content itself must pass."""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

MAX_ERROR_LINES = 6  # the fault, what follows from it, and the summary


def edit_json(path, change):
    data = json.loads(path.read_text())
    change(data)
    path.write_text(json.dumps(data, indent=1))


def component(scene, type_name):
    for obj in scene["objects"]:
        stack = [obj]
        while stack:
            o = stack.pop()
            for c in o.get("components", []):
                if c.get("type") == type_name:
                    return c
            stack.extend(o.get("children", []))
    raise KeyError(type_name)


def spawners(scene):
    out = []
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        out += [c for c in o.get("components", []) if "Spawner" in c.get("type", "")]
        stack.extend(o.get("children", []))
    return out


def cut_half(path):
    data = path.read_bytes()
    path.write_bytes(data[: len(data) // 2])


def level1(root):
    return root / "Scenes" / "Level1.scene.json"


def set_unit_scale(value):
    def change(scene):
        spawners(scene)[0].setdefault("fields", {})["UnitScale"] = value
    return change


def set_first_threshold(weight):
    def change(scene):
        component(scene, "GameLogic.GameLayerControl")["fields"]["_gameLayers"][0] = weight
    return change


def starve(scene):
    # Nothing to eat but the first spawner's creatures, each too heavy for the starting player.
    for s in spawners(scene):
        s["fields"]["UnitWeight"] = 900
    component(scene, "GameLogic.LevelGoal")["fields"]["GoalWeight"] = 5000
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        if o.get("name") == "Creatures":
            o["children"] = []
            o["components"] = []
        stack.extend(o.get("children", []))


def no_restock_in_last_layer(scene):
    # The spawners that send food in the last growth layer are gone: what is placed there is eaten
    # and nothing comes back before the goal.
    last = max(c["fields"]["ActiveLayer"][1] for c in spawners(scene))
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        if o.get("name") == "Spawners":
            o["children"] = [c for c in o["children"]
                             if not any("Spawner" in k.get("type", "") and k["fields"]["ActiveLayer"][1] >= last
                                        for k in c.get("components", []))]
        stack.extend(o.get("children", []))


def records(root):
    return root / "LocalizationTool" / "Config" / "text_config.txt"


def chinese_table(root):
    return root / "LocalizationTool" / "Chinese" / "text_config.json"


def set_chinese(text_id, content):
    """The Chinese text of an id, in the records and in the table built from them (None: removed)."""
    def change(root):
        def in_records(d):
            for record in d["TextList"]:
                if record["ID"] == text_id:
                    record["Infos"] = [i for i in record["Infos"] if i["Language"] != "Chinese"]
                    if content is not None:
                        record["Infos"].append({"Language": "Chinese", "Content": content})

        def in_table(d):
            items = [i for i in d["textConfigAssetItems"] if i["ID"] != text_id]
            if content is not None:
                items.append({"ID": text_id, "Content": content})
            d["textConfigAssetItems"] = items
        edit_json(records(root), in_records)
        edit_json(chinese_table(root), in_table)
    return change


def first_tree_node_class(root, name):
    def change(tree):
        tree["NodeList"][1]["mNodeTypeStr"] = name
    edit_json(root / "Trees" / "Wanderer.tree.json", change)


# name, how to break the copy, a pattern the output must hold once
def drop_button(view):
    for child in view["children"]:
        if child["name"] == "StartGame":
            child["components"] = [c for c in child.get("components", []) if c.get("type") != "UIButton"]


CASES = [
    ("physics_json_broken", lambda r: (r / "Settings" / "physics.json").write_text('{"layers": ["Default",'),
     r"physics\.json"),
    ("physics_json_bad_layer", lambda r: edit_json(r / "Settings" / "physics.json",
                                                   lambda d: d["collisions"].append(["Player", "NoSuchLayer"])),
     r"physics\.json.*NoSuchLayer"),
    ("empty_level_table", lambda r: edit_json(r / "Config" / "LevelData.json", lambda d: d.update(rows=[])),
     r"LevelData\.json: the level table has no levels"),
    ("duplicate_level_id", lambda r: edit_json(r / "Config" / "LevelData.json",
                                               lambda d: d["rows"][1].update(ID=1)),
     r"LevelData\.json: row 2 field 'ID': level ID 1 is also the ID of row 1"),
    ("scene_name_without_scene", lambda r: edit_json(r / "Config" / "LevelData.json",
                                                     lambda d: d["rows"][2].update(SceneName="Level99")),
     r"LevelData\.json: row 3 field 'SceneName': no scene 'Level99'"),
    ("no_growth_layers", lambda r: edit_json(level1(r), lambda s: component(s, "GameLogic.GameLayerControl")[
        "fields"].update(_gameLayers=[])),
     r"Level1\.scene\.json: .*'_gameLayers': the level has no growth layers"),
    ("goal_out_of_reach", lambda r: edit_json(level1(r), starve),
     r"Level1\.scene\.json: GameLogic\.LevelGoal field 'GoalWeight': the goal weight 5000 cannot be reached"),
    ("sea_runs_dry", lambda r: edit_json(level1(r), no_restock_in_last_layer),
     r"Level1\.scene\.json: GameLogic\.LevelGoal field 'GoalWeight': level 1 \(Level1\), growth layer 2: the sea "
     r"runs dry before the goal"),
    # A bite at the floor (the layer's threshold or the start weight, the higher) must leave food.
    ("bite_leaves_nothing_to_eat", lambda r: (edit_json(r / "Config" / "LevelData.json",
                                                        lambda d: d["rows"][0].update(PlayerInitWeight=0)),
                                              edit_json(level1(r), set_first_threshold(0))),
     r"Level1\.scene\.json: .*level 1 \(Level1\), growth layer 0: a bite can leave the player at weight 0"),
    ("threshold_below_lightest_food", lambda r: edit_json(level1(r), set_first_threshold(0)),
     r"Level1\.scene\.json: .*level 1 \(Level1\), growth layer 0: the threshold weight 0 is below"),
    ("sea_starts_past_the_levels", lambda r: edit_json(r / "Config" / "SeaData.json",
        lambda d: d["rows"][-1].update(FirstLevel=999)), r"SeaData\.json: row \d+ field 'FirstLevel': level 999"),
    ("sea_music_missing", lambda r: (r / "Sound" / "Bgm.mp3").unlink(), r"SeaData\.json: row 1 field 'Music'.*Sound/Bgm\.mp3"),
    ("negative_par_time", lambda r: edit_json(r / "Config" / "LevelData.json",
                                              lambda d: d["rows"][1].update(ParTime=-5)),
     r"LevelData\.json: row 2 field 'ParTime': a par time of -5 s is below 0"),
    ("unit_scale_huge", lambda r: edit_json(level1(r), set_unit_scale(1e30)), r"Level1\.scene\.json.*'UnitScale'"),
    ("unit_scale_absurd", lambda r: edit_json(level1(r), set_unit_scale(1000)), r"Level1\.scene\.json.*'UnitScale'"),
    ("unit_scale_negative", lambda r: edit_json(level1(r), set_unit_scale(-1)), r"Level1\.scene\.json.*'UnitScale'"),
    ("unclosed_format_text", lambda r: edit_json(r / "LocalizationTool" / "text_config.json",
                                                 lambda d: d["textConfigAssetItems"][0].update(Content="Level {0")),
     r"text_config\.json: text ID 1 field 'Content': \"Level \{0\""),
    ("format_field_too_wide", lambda r: edit_json(r / "LocalizationTool" / "text_config.json",
                                                  lambda d: d["textConfigAssetItems"][0].update(
                                                      Content="Level {0,999999999}")),
     r"text_config\.json: text ID 1 field 'Content'.*asks for a field 999999999 wide"),
    ("format_too_many_digits", lambda r: edit_json(r / "LocalizationTool" / "text_config.json",
                                                   lambda d: d["textConfigAssetItems"][0].update(
                                                       Content="Level {0:" + "0" * 40 + "}")),
     r"text_config\.json: text ID 1 field 'Content'.*asks for 40 digits"),
    ("view_without_children", lambda r: edit_json(r / "Prefabs" / "UI" / "GameUI.prefab.json",
                                                  lambda d: d.update(children=[])),
     r'the view "GameUI" finds nodes its template Prefabs/UI/GameUI lacks: "Title", "Progress"'),
    ("view_children_duplicated", lambda r: edit_json(r / "Prefabs" / "UI" / "SettingUI.prefab.json",
                                                     lambda d: d.update(children=d["children"] * 2)),
     r'the view "SettingUI" has 2 nodes "OptionRoot" in Prefabs/UI/SettingUI: its code takes the first'),
    ("view_node_without_its_widget", lambda r: edit_json(r / "Prefabs" / "UI" / "MenuUI.prefab.json", drop_button),
     r'the view "MenuUI" takes a UIButton from the node "StartGame" of Prefabs/UI/MenuUI, which carries none'),
    ("sound_of_random_bytes", lambda r: (r / "Sound" / "eat.mp3").write_bytes(random.Random(5).randbytes(20000)),
     r"AudioClip: .*mostly no MPEG audio.*'Sound/eat'"),
    ("text_missing_in_chinese", set_chinese(3, None), r"text_config\.txt: text ID 3: no Chinese text"),
    ("placeholders_differ", set_chinese(1, "第 {1} 关"),
     r"text_config\.txt: text ID 1: the Chinese text has the placeholders \{1\}, the English text \{0\}"),
    ("table_not_rebuilt", lambda r: edit_json(chinese_table(r), lambda d: d["textConfigAssetItems"][0].update(
        Content="第 {0} 章")),
     r"Chinese/text_config\.json: is not what the records make \(IDs 1\): run python3 tools/build_localization"),
    # Two features that took the same id: only the first text would ever show.
    ("table_repeats_an_id", lambda r: edit_json(r / "LocalizationTool" / "text_config.json",
                                                lambda d: d["textConfigAssetItems"].append(
                                                    {"ID": 1, "Content": "Gobble is already open"})),
     r"LocalizationTool/text_config\.json: is not what the records make \(IDs 1\)"),
    # A label given the id of another text (a slip, a merge) shows the wrong words in every language.
    ("label_with_another_texts_id", lambda r: (r / "Prefabs" / "UI" / "SettingUI.prefab.json").write_text(
        (r / "Prefabs" / "UI" / "SettingUI.prefab.json").read_text().replace('"ID": 211}', '"ID": 212}')),
     r"SettingUI\.prefab\.json: object 'SettingUI/OptionRoot/Music/Label' field 'ID': text 212 is \"Sound\", "
     r"but the template's text reads \"Music\""),
    ("truncated_svg", lambda r: cut_half(sorted((r / "Image").rglob("*.svg"))[0]), r"\.svg.*cut short"),
    ("truncated_mp3", lambda r: cut_half(r / "Sound" / "win.mp3"), r"(cut short|truncated).*'Sound/win'"),
    ("empty_mp3", lambda r: (r / "Sound" / "eat.mp3").write_bytes(b""), r"empty: 'Sound/eat'"),
    ("missing_animator_controller", lambda r: (r / "Anim" / "Creature.controller.json").unlink(), r"Anim/Creature"),
    ("unknown_tree_node", lambda r: first_tree_node_class(r, "GameLogic.NoSuchNode"), r"NoSuchNode"),
]


def run(gobble, assets, data):
    return subprocess.run([gobble, "--validate", "--headless", "--assets", str(assets), "--data-dir", str(data)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240,
                          env=dict(os.environ, SDL_AUDIODRIVER="dummy"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    failures = []
    cases = [c for c in CASES if not args.only or c[0] == args.only]
    for name, breaker, pattern in cases:
        with tempfile.TemporaryDirectory(dir=work) as tmp:
            root = Path(tmp) / "assets"
            shutil.copytree(args.assets, root)
            breaker(root)
            out = run(args.gobble, root, Path(tmp) / "data")
        lines = out.stdout.splitlines()
        errors = [l for l in lines if l.startswith("[error]")]
        hits = [l for l in errors if re.search(pattern, l)]
        problems = []
        if out.returncode != 1:
            problems.append(f"exit {out.returncode}, expected 1")
        if not hits:
            problems.append(f"no error line matches {pattern!r}")
        if len(set(errors)) != len(errors):
            problems.append("a line printed more than once")
        if len(errors) > MAX_ERROR_LINES:
            problems.append(f"{len(errors)} error lines, at most {MAX_ERROR_LINES} expected")
        status = "ok" if not problems else "FAIL: " + "; ".join(problems)
        print(f"{name}: {len(errors)} error line(s): {status}")
        if problems:
            failures.append(name)
            print("\n".join("    " + l for l in lines[-30:]))
    print(f"{len(cases) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
