-- A futures contract's first trade day and delivery day. Added after the history twin of
-- tfuturesinfo was copied, so that copy keeps its columns.
ALTER TABLE tfuturesinfo ADD COLUMN l_begin_date INTEGER DEFAULT 0;
ALTER TABLE tfuturesinfo ADD COLUMN l_deliver_date INTEGER DEFAULT 0;
