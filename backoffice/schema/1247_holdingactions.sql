-- The invest types an account and a unit may trade: the futures holdings' closes and locks
-- refuse the others. Comma-separated codes of dictionary 40351; every type unless restricted.
ALTER TABLE tfundinfo ADD COLUMN vc_invest_types VARCHAR2(32) DEFAULT '1,2,3,4,a,b,c';
ALTER TABLE tasset ADD COLUMN vc_invest_types VARCHAR2(32) DEFAULT '1,2,3,4,a,b,c';
