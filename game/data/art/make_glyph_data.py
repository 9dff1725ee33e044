#!/usr/bin/env python3
"""Writes glyph_data.py: grey-level glyph bitmaps for the art generator.

Run by hand when the generator needs a character it lacks (needs a host C
compiler, FreeType and the fonts named below):

    python3 make_glyph_data.py > glyph_data.py
"""

import base64
import os
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CJK = ("不出牌提示分叫开始加倍跟抢地主两张三托管取消离排序继续游戏回到大厅准备农民胜利失败"
       "王发送更多斗友局张春天反炸弹飞机顺子小局积分数剩余倍率在线人排名网络正常断开连接中声音静关闭最化"
       "0123456789")
LATIN = "0123456789AJQKOERX+-:"
# (name, font, face index, pixel size, characters)
SETS = [("cjk18", CJK_FONT, 0, 18, CJK), ("cjk28", CJK_FONT, 0, 28, CJK),
        ("cjk14", CJK_FONT, 0, 14, CJK), ("latin20", LATIN_FONT, 0, 20, LATIN),
        ("latin14", LATIN_FONT, 0, 14, LATIN), ("latin11", LATIN_FONT, 0, 11, LATIN)]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tool = os.path.join(tmp, "dump")
        subprocess.check_call(["gcc", os.path.join(HERE, "dump_glyphs.c"), "-I/usr/include/freetype2",
                               "-lfreetype", "-o", tool])
        out = ['"""Glyph bitmaps for make_art.py, written by make_glyph_data.py."""', "", "SETS = {"]
        for name, font, index, size, chars in SETS:
            lines = subprocess.check_output([tool, font, str(index), str(size), chars]).decode().split("\n")
            glyphs = {}
            ascender = 0
            for line in lines:
                parts = line.split()
                if not parts:
                    continue
                if parts[0] == "ascender":
                    ascender = int(parts[1])
                    continue
                cp, w, h, left, top, adv = (int(p) for p in parts[:6])
                data = bytes.fromhex(parts[6]) if len(parts) > 6 else b""
                packed = base64.b64encode(zlib.compress(data, 9)).decode()
                glyphs[chr(cp)] = (w, h, left, top, adv, packed)
            out.append("    %r: (%d, {" % (name, ascender))
            for ch, g in glyphs.items():
                out.append("        %r: %r," % (ch, g))
            out.append("    }),")
        out.append("}")
        sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
