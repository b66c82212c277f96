-- The spread boards' basis: a futures contract names the security it is written on.
ALTER TABLE tfuturesinfo ADD COLUMN vc_target_code VARCHAR2(16) DEFAULT '';
