-- How many of the operator's entrusts of today the entrust pane's conditions hold.
select count(*) entrust_count
  from tentrusts tent
 where tent.l_operator_no = :l_operator_no and tent.l_date = to_number(to_char(sysdate, 'yyyymmdd')) {conditions}
