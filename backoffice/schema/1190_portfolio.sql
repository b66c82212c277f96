-- The portfolio analysis window: each unit's initial assets and its warning and stop lines
-- (the unit's local value below a line marks it on the window and in its export).
ALTER TABLE tasset ADD COLUMN en_begin_asset NUMBER(18,2) DEFAULT 0;
ALTER TABLE tasset ADD COLUMN en_warning_value NUMBER(18,2) DEFAULT 0;
ALTER TABLE tasset ADD COLUMN en_stop_value NUMBER(18,2) DEFAULT 0;
