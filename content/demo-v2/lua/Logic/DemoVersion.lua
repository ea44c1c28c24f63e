-- The demo's version number. The patch to the next version brings this file with the number changed (a
-- script line), together with a new crest picture and a changed crest row of the version table.
DemoVersion = DemoVersion or {}
DemoVersion.number = 2
