#!/usr/bin/env python3
"""Writes a realistic BBS activity log for benchmarks.

The log opens with a dated heading of the given day, so every line counts as today's, and then
holds calls: a logon line, what the caller did (detail lines, many of them with counted phrases),
a sign-off line, with system lines, events and local logons between calls.
"""

import argparse
import random
import sys

NAMES = ["JOHN Q PUBLIC", "MARY SMITH", "BOB JONES", "ALICE COOPER", "DAVE BROWN",
         "SUSAN MILLER", "FRANK WILSON", "LINDA MOORE", "GEORGE TAYLOR", "NANCY ANDERSON",
         "PAUL THOMAS", "KAREN JACKSON", "MARK WHITE", "BETTY HARRIS", "STEVE MARTIN"]
PLACES = ["SPRINGFIELD, IL", "DALLAS, TX", "SEATTLE, WA", "BOSTON, MA", "DENVER, CO",
          "ATLANTA, GA", "PHOENIX, AZ", "MIAMI, FL", "DETROIT, MI", "PORTLAND, OR"]
SPEEDS = ["1200", "2400", "2400", "9600", "9600", "14400", "14400", "19200", "4800", "38400"]
LEVELS = ["REGULAR", "REGULAR", "REGULAR", "NEWUSER", "PRIVILEGED"]
FILES = ["PKZ204G.EXE", "QMODEM.ZIP", "TETRIS.ARC", "GIFS0192.ZIP", "NODELIST.A52", "DOOM1.ZIP"]
DETAILS = [
    "   Bulletin #{n} read in ANSI colour, {k} lines shown to the caller",
    "   Entered DOOR #{n} (TradeWars 2002) with {m} minutes remaining",
    "   {file} downloaded from area {n} using Zmodem, {k} bytes at {c} cps",
    "   {file} UPLOADED to area {n} using Zmodem, {k} bytes at {c} cps",
    "   Viewed Stats for the last {n} days of the board and the top uploaders",
    "   Paged sysop at {time} for chat, reason: question about file areas",
    "   Newsletter file read from the main menu, {k} bytes shown",
    "   On-line message left to ALL in conference {n} about the next meeting",
    "   Birthday Greeting displayed for the caller with a tune and a card",
    "   Compressed file viewed: {file}, {n} members listed with their sizes",
    "   Listed new files since 12/01/92 in all areas, {n} files found",
    "   Fast Login access allowed for a caller with level 20 privileges",
    "   Tomcat mail packet upload received with {n} messages for conference {m}",
    "   Tomcat mail packet download sent with {n} messages in {k} bytes",
    "   Read messages 1-{n} in conference 0, {m} replies written offline",
    "   Joined conference {n} (Programming and the C language) as a member",
    "   Scanned messages in all conferences for new mail since the last call",
    "   Time remaining: {m} minutes after the daily limit check at logon",
    "   Searched file areas for {file} by name and by description keywords",
    "   Changed terminal settings to ANSI graphics with a page length of 24",
]
SYSTEM = ["{time} READY for callers", "{time} EVENT {n} started", "{time} EVENT {n} finished",
          "{time} BBS restarted by the event", "{time} * Modem reinitialised"]
SIGNOFFS = ["Signed off NORMALLY", "Signed off NORMALLY", "Signed off NORMALLY",
            "Off by DROPPING CARRIER", "EXCEEDED their time"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--date", required=True, help="the day of the log as MM/DD/YY")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    out = sys.stdout.buffer
    lines = [f"------------------- {args.date}"]
    written = 0
    minute = 0

    def clock():
        return f"{(minute // 60) % 24:02d}:{minute % 60:02d}"

    while written + len(lines) < args.lines:
        minute += rnd.randint(0, 3)
        t = clock()
        roll = rnd.random()
        if roll < 0.08:
            lines.append(rnd.choice(SYSTEM).format(time=t, n=rnd.randint(1, 9)))
            continue
        name = rnd.choice(NAMES)
        if roll < 0.12:
            lines.append(f"{t} SYSOP [SYSOP] - logged on locally {args.date}")
        else:
            lines.append(f"{t} {name} [{rnd.choice(LEVELS)}] - {rnd.choice(PLACES)} at "
                         f"{rnd.choice(SPEEDS)} bps {args.date}")
        for _ in range(rnd.randint(2, 14)):
            lines.append(rnd.choice(DETAILS).format(n=rnd.randint(1, 40), file=rnd.choice(FILES),
                                                    time=t, k=rnd.randint(1000, 900000),
                                                    c=rnd.randint(100, 1900),
                                                    m=rnd.randint(1, 90)))
        minute += rnd.randint(1, 40)
        logged = rnd.randint(1, 60)
        lines.append(f"{clock()} {rnd.choice(SIGNOFFS)} - Time Logged: {logged} with "
                     f"{60 - logged} left")
        if len(lines) > 10000:
            out.write(("\r\n".join(lines) + "\r\n").encode("cp437"))
            written += len(lines)
            lines = []
    lines = lines[: args.lines - written]
    out.write(("\r\n".join(lines) + "\r\n").encode("cp437"))


if __name__ == "__main__":
    main()
