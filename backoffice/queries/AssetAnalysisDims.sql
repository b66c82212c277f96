-- The user dimensions "资产分析" offers as its second dimension: those of the caller's own
-- dimension rights (trade type "A", right "2") on exclusive class-"A" dimensions, each as its
-- four-character key (the dimension's number after the company number) and its name.
select distinct(substr(c.l_dimserial_id, length(c.l_company_no) + 1, 4) || '|' || c.vc_dimension_name) vc_trade_name
  from toptradetype a, tdimensionclass c
 where a.l_serial_id = c.l_dimserial_id and a.c_trade_type = 'A' and c.c_dimension_code = 'A' and c.c_mutex = '1'
   and instr(a.vc_right, '2') > 0 and a.l_operator_no = :caller_operator_no
 order by 1
