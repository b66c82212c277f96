-- A batch number for review requests that are decided together (a move's two halves, a
-- multi-pool run).
select SeqCheckInputNo.nextval l_batch_no from dual
