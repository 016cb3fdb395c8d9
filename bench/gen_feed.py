#!/usr/bin/env python3
"""Writes a deterministic RSS 2.0 feed of N items for the benchmark.

Every channel element and every item element of the feed layout is present,
with texts of a few hundred bytes that carry markup escapes and non-ASCII
UTF-8, so loading exercises entity decoding and multi-byte text. The same N
always gives the same bytes: the variation comes from a small linear
congruential generator seeded per item, never from the clock or `random`.

Usage: gen_feed.py [--small | --extensions] N OUTPUT

--small writes the other shape: items of a title, a guid and a date,
about 130 bytes each, so that a feed of the same size holds ten times as many.
--extensions writes the usual items followed by namespaced extensions of
about the same size (iTunes, Dublin Core, content:encoded in CDATA, Media RSS
groups, Podcasting 2.0), so that half of the feed's bytes are extensions.
"""

import datetime
import os
import sys

# Words of the generated prose. Some carry characters that must be escaped in
# XML, some are multi-byte UTF-8 (two, three and four bytes per character).
WORDS = [
    "feed", "channel", "archive", "release", "update", "notes", "weekly", "digest",
    "R&D", "Q&A", "<b>bold</b>", "a<b", "\"quoted\"", "it's", "x>y",
    "café", "naïve", "Müller", "Ærøskøbing", "façade", "Straße", "smörgåsbord",
    "日本語", "中文", "Ελληνικά", "Русский", "עברית", "한국어", "€", "—", "…",
    "🚀", "𝄞", "✓", "±", "µs",
    "server", "client", "parser", "tree", "model", "writer", "reader", "node",
    "element", "attribute", "text", "memory", "linear", "million", "items",
]

CATEGORIES = [
    "Technology", "Science & Nature", "Kultur/Gesellschaft", "Économie",
    "Sports", "Politics", "日本", "Health <Care>", "Travel", "Music",
]

DAY_NAMES = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]  # datetime.weekday() order
MONTH_NAMES = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]

BASE_DATE = datetime.datetime(2003, 4, 7, 19, 46, 3)


def escape_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def escape_quotes(text):
    # Character and entity references for quotes, as some feeds write them.
    return escape_text(text).replace('"', "&quot;").replace("'", "&#39;")


def escape_attr(text):
    return escape_text(text).replace('"', "&quot;")


def rfc822(moment, zone="GMT"):
    return "%s, %02d %s %04d %02d:%02d:%02d %s" % (
        DAY_NAMES[moment.weekday()], moment.day, MONTH_NAMES[moment.month - 1], moment.year,
        moment.hour, moment.minute, moment.second, zone)


class Lcg:
    """Numerical Recipes LCG: deterministic across Python versions and platforms."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % bound


def prose(rng, words):
    return " ".join(WORDS[rng.next(len(WORDS))] for _ in range(words))


def channel_head(n):
    e = escape_text
    hours = "".join("<hour>%s</hour>" % h for h in ("1", "2", "3", "0"))
    days = "<day>Saturday</day><day>Sunday</day>"
    rating = '(PICS-1.1 "http://www.classify.org/safesurf/" l r (SS~~000 1))'
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<rss version="2.0">\n'
        "<channel>\n"
        "  <title>%s</title>\n" % e("Corvane benchmark feed — %d items & more" % n) +
        "  <link>https://example.com/feeds/bench?n=%d&amp;format=rss</link>\n" % n +
        "  <description>%s</description>\n" % e(
            "A generated feed with <every> channel & item element, "
            "texts with escapes and non-ASCII: café, Straße, 日本語, 🚀.") +
        "  <language>en-us</language>\n"
        "  <copyright>%s</copyright>\n" % e("Copyright © 2003–2024 Example & Söhne") +
        "  <managingEditor>editor@example.com (Jürgen Édition)</managingEditor>\n"
        "  <webMaster>webmaster@example.com (Zoë Admin)</webMaster>\n"
        "  <pubDate>%s</pubDate>\n" % rfc822(BASE_DATE, "SAST") +
        "  <lastBuildDate>%s</lastBuildDate>\n" % rfc822(BASE_DATE + datetime.timedelta(hours=1)) +
        '  <category domain="https://example.com/categories">%s</category>\n' % e("Software & Tools") +
        '  <category domain="urn:example:genre">%s</category>\n' % e("Ρεπορτάζ") +
        "  <docs>https://www.rssboard.org/rss-specification?ref=bench</docs>\n"
        '  <cloud domain="rpc.example.com" port="80" path="/RPC2" '
        'registerProcedure="myCloud.rssPleaseNotify" protocol="xml-rpc"/>\n'
        "  <ttl>30</ttl>\n"
        "  <image>\n"
        "    <url>https://example.com/images/logo.png?size=88&amp;v=2</url>\n"
        "    <title>%s</title>\n" % e("Corvane benchmark feed — logo") +
        "    <link>https://example.com/</link>\n"
        "    <description>%s</description>\n" % e("The feed's logo <88×31>") +
        "    <height>31</height>\n"
        "    <width>88</width>\n"
        "  </image>\n"
        "  <skipHours>%s</skipHours>\n" % hours +
        "  <skipDays>%s</skipDays>\n" % days +
        "  <textInput>\n"
        "    <title>Search</title>\n"
        "    <description>%s</description>\n" % e("Search the archive & its items") +
        "    <name>q</name>\n"
        "    <link>https://example.com/search?lang=en&amp;scope=all</link>\n"
        "  </textInput>\n"
        "  <generator>%s</generator>\n" % e("gen_feed.py <deterministic>") +
        "  <rating>%s</rating>\n" % e(rating)
    )


def item(i):
    rng = Lcg(i)
    e = escape_text
    a = escape_attr
    title = "Item %d: %s" % (i, prose(rng, 6 + rng.next(5)))
    # HTML inside the description is escaped once, as feeds carry it.
    description = "<p>%s</p><p>%s</p>" % (prose(rng, 25 + rng.next(15)), prose(rng, 10 + rng.next(10)))
    author = "author%d@example.com (%s)" % (rng.next(1000), WORDS[15 + rng.next(7)])
    first, second = CATEGORIES[rng.next(len(CATEGORIES))], CATEGORIES[rng.next(len(CATEGORIES))]
    moment = BASE_DATE - datetime.timedelta(seconds=97 * i)
    length = 1000 + rng.next(2_000_000_000)
    permalink = "true" if i % 2 == 0 else "false"
    return (
        "<item>\n"
        "  <title>%s</title>\n" % e(title) +
        "  <link>https://example.com/items/%d?utm_source=rss&amp;utm_medium=feed</link>\n" % i +
        "  <description>%s</description>\n" % escape_quotes(description) +
        "  <author>%s</author>\n" % e(author) +
        '  <category domain="https://example.com/categories">%s</category>\n' % e(first) +
        "  <category>%s</category>\n" % e(second) +
        "  <comments>https://example.com/items/%d#comments</comments>\n" % i +
        '  <enclosure url="%s" length="%d" type="audio/mpeg"/>\n' % (
            a("https://media.example.com/ep/%d.mp3?x=1&y=\"2\"" % i), length) +
        '  <guid isPermaLink="%s">https://example.com/items/%d</guid>\n' % (permalink, i) +
        "  <pubDate>%s</pubDate>\n" % rfc822(moment) +
        '  <source url="https://upstream.example.org/rss.xml">%s</source>\n' % e("Upstream & Partner — Ünïcode") +
        "</item>\n"
    )


NAMESPACES = (
    ' xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"'
    ' xmlns:dc="http://purl.org/dc/elements/1.1/"'
    ' xmlns:content="http://purl.org/rss/1.0/modules/content/"'
    ' xmlns:media="http://search.yahoo.com/mrss/"'
    ' xmlns:podcast="https://podcastindex.org/namespace/1.0"'
)


def extensions(i):
    rng = Lcg(i + 7919)
    e = escape_text
    a = escape_attr
    body = "<p>%s</p><p>%s</p>" % (prose(rng, 20 + rng.next(10)), prose(rng, 10 + rng.next(8)))
    return (
        "  <itunes:title>%s</itunes:title>\n" % e(prose(rng, 4)) +
        "  <itunes:duration>%02d:%02d:%02d</itunes:duration>\n" % (rng.next(3), rng.next(60), rng.next(60)) +
        "  <itunes:episode>%d</itunes:episode>\n  <itunes:episodeType>full</itunes:episodeType>\n" % (i + 1) +
        '  <itunes:image href="%s"/>\n' % a("https://example.com/art/%d.jpg?s=3000&v=1" % i) +
        "  <dc:creator>%s</dc:creator>\n" % e(WORDS[15 + rng.next(7)]) +
        "  <content:encoded><![CDATA[%s]]></content:encoded>\n" % body.replace("]]>", "]]]]><![CDATA[>") +
        "  <media:group>\n" +
        "".join('    <media:content url="https://media.example.com/v/%d-%d.mp4" type="video/mp4" medium="video" '
                'fileSize="%d" duration="%d" width="%d" height="%d"/>\n'
                % (i, h, 1000 + rng.next(10**9), 60 + rng.next(4000), h * 16 // 9, h) for h in (1080, 720)) +
        '    <media:thumbnail url="https://media.example.com/t/%d.jpg" width="640" height="360"/>\n' % i +
        "  </media:group>\n"
        '  <podcast:transcript url="https://example.com/t/%d.vtt" type="text/vtt" language="en"/>\n' % i +
        '  <podcast:person role="host" href="https://example.com/people/%d">%s</podcast:person>\n'
        % (rng.next(50), e(WORDS[15 + rng.next(7)]))
    )


def extension_item(i):
    return item(i).replace("</item>\n", extensions(i) + "</item>\n")


def small_item(i):
    moment = BASE_DATE - datetime.timedelta(seconds=97 * i)
    return (
        "<item><title>Item %d</title><guid isPermaLink=\"true\">https://example.com/items/%d</guid>"
        "<pubDate>%s</pubDate></item>\n" % (i, i, rfc822(moment))
    )


def main(argv):
    shape = argv[1] if len(argv) > 1 and argv[1] in ("--small", "--extensions") else None
    if shape:
        argv = argv[:1] + argv[2:]
    if len(argv) != 3 or not argv[1].isdigit():
        sys.stderr.write("usage: gen_feed.py [--small | --extensions] N OUTPUT\n")
        return 2
    n = int(argv[1])
    output = argv[2]
    make_item = {"--small": small_item, "--extensions": extension_item}.get(shape, item)
    partial = output + ".part"
    with open(partial, "w", encoding="utf-8", newline="\n") as out:
        head = channel_head(n)
        if shape == "--extensions":
            head = head.replace('<rss version="2.0">', '<rss version="2.0"%s>' % NAMESPACES, 1)
        out.write(head)
        chunk = []
        for i in range(n):
            chunk.append(make_item(i))
            if len(chunk) == 1000:
                out.write("".join(chunk))
                chunk.clear()
        out.write("".join(chunk))
        out.write("</channel>\n</rss>\n")
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
