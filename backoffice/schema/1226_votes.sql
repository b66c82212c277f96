-- Shareholder votes: an entrust keeps its vote type ("1" ordinary, "2" cumulative).
ALTER TABLE tentrusts ADD COLUMN c_vote_type CHAR(1) DEFAULT '';
